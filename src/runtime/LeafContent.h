#pragma once
// What a leaf draws (a picture's drawing, a bitmap's pixels or a text field),
// taken from the node so that a worker thread can draw it while the game
// thread goes on: the drawing and the pixels are shared and never change.
#include <cairo.h>

#include "runtime/Bitmap.h"
#include "runtime/Drawing.h"

namespace runtime {

class DisplayNode;
class TextField;

struct LeafContent {
    DrawingRef drawing;
    BitmapDataRef bitmap;
    const TextField* field = nullptr;  // drawn from the node itself, on the game thread

    static LeafContent of(const DisplayNode& n);
    // Text goes through pango, which stays on the game thread.
    bool needsGameThread() const;
    // Draws in cr's user space.
    void draw(cairo_t* cr) const;
};

// A device-space rectangle may count antialiasing this far beyond a path's exact extents.
inline constexpr int AA_MARGIN = 1;

}  // namespace runtime
