#pragma once
// Small bridges from the drawing model to cairo, shared by the hit test and the renderer.
#include <cairo.h>

#include "runtime/Drawing.h"

namespace runtime {

inline void applyMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_transform(cr, &cm);
}

inline void appendPath(cairo_t* cr, const Path& path) {
    for (const auto& c : path) {
        switch (c.op) {
            case PathCommand::Op::MoveTo: cairo_move_to(cr, c.p[0], c.p[1]); break;
            case PathCommand::Op::LineTo: cairo_line_to(cr, c.p[0], c.p[1]); break;
            case PathCommand::Op::CurveTo: cairo_curve_to(cr, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]); break;
            case PathCommand::Op::Close: cairo_close_path(cr); break;
        }
    }
}

inline void applyStrokeStyle(cairo_t* cr, const StrokeStyle& s) {
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, s.cap == StrokeStyle::Cap::Round    ? CAIRO_LINE_CAP_ROUND
                           : s.cap == StrokeStyle::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, s.join == StrokeStyle::Join::Round   ? CAIRO_LINE_JOIN_ROUND
                            : s.join == StrokeStyle::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, s.miterLimit);
    cairo_set_dash(cr, s.dashes.empty() ? nullptr : s.dashes.data(), static_cast<int>(s.dashes.size()), s.dashOffset);
}

// Approximate box of a text run in its op space (pango measures exactly when drawing).
Rect textRunBounds(const DrawOp& op);

}  // namespace runtime
