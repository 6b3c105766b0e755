#pragma once
// What a leaf draws (a picture's drawing, a bitmap's pixels or a text field's
// text), taken from the node so that a worker thread can draw it while the
// game thread goes on: the drawing and the pixels are shared and never change,
// and a text field's text is copied. Text is laid out with the drawing
// thread's own pango context (pango objects are never shared between threads).
#include <cairo.h>

#include <memory>

#include "runtime/Bitmap.h"
#include "runtime/Drawing.h"
#include "runtime/TextLayout.h"

namespace runtime {

class DisplayNode;

struct LeafContent {
    DrawingRef drawing;
    BitmapDataRef bitmap;
    std::shared_ptr<const text::FieldText> field;

    static LeafContent of(const DisplayNode& n);
    // Draws in cr's user space, on any thread.
    void draw(cairo_t* cr) const;
};

// A device-space rectangle may count antialiasing this far beyond a path's exact extents.
inline constexpr int AA_MARGIN = 1;

}  // namespace runtime
