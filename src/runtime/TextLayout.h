#pragma once
// Text with pango: the text runs of pictures (SVG text, placed by baseline and
// anchor) and the boxes of text fields. Shared by the renderer and, for exact
// text bounds, by anything that measures pictures.
//
// Layout is done with hinted metrics off, so a text lays out the same at every
// scale and only its glyph rasterisation follows the device transform.
#include <cairo.h>

#include "runtime/Drawing.h"
#include "runtime/TextField.h"

namespace runtime::text {

// Font sizes are clamped to this range, and layout widths to +-MAX_LAYOUT_EXTENT
// (pango holds them as int of 1/1024 units), so hostile text cannot overflow.
inline constexpr double MIN_FONT_SIZE = 0.1;
inline constexpr double MAX_FONT_SIZE = 1000;
inline constexpr double MAX_LAYOUT_EXTENT = 1e6;

// The box a text run covers in its op space (ink and line box united), as pango lays it out.
Rect measureRun(const TextRun& run);

// Draws a text run filled with `fill` (any paint kind) times `opacity`, in cr's user space.
// `applyPaint` sets the paint as cr's source.
void drawRun(cairo_t* cr, const TextRun& run, void (*applyPaint)(cairo_t*, const Paint&, double),
             const Paint& fill, double opacity);

// What a text field shows, copied from it on the game thread so that any thread can draw it.
struct FieldText {
    std::string text;
    TextField::Format format;
    Rect box;
    static FieldText of(const TextField& field) { return {field.text(), field.format(), field.box()}; }
};

// Draws a text field's text in its box (clipped to the box) in cr's user space.
void drawField(cairo_t* cr, const FieldText& field);

// Readies this thread's pango context and the art's font families, so that the
// first text a raster worker draws does not wait for them to load.
void warmUp();

}  // namespace runtime::text
