#include "runtime/Drawing.h"

#include <algorithm>
#include <cmath>

#include "runtime/CairoPaths.h"
#include "runtime/TextLayout.h"

namespace runtime {

Rect textRunBounds(const DrawOp& op) { return text::measureRun(op.text); }

void Drawing::computeBounds() {
    // cairo computes exact fill and stroke extents for every op in its own space.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    Rect total;
    for (const auto& op : ops) {
        Rect r;
        if (op.kind == DrawOp::Kind::Text) {
            r = op.transform.mapRect(textRunBounds(op));
        } else if (op.kind == DrawOp::Kind::Path && !op.path.empty()) {
            cairo_identity_matrix(cr);
            applyMatrix(cr, op.transform);
            appendPath(cr, op.path);
            double x1, y1, x2, y2;
            if (op.stroke.kind != Paint::Kind::None) {
                applyStrokeStyle(cr, op.strokeStyle);
                cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
            } else {
                cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
            }
            // Extents come back in user space; take them to the picture's space.
            if (x2 > x1 || y2 > y1)
                r = op.transform.mapRect({x1, y1, std::max(x2 - x1, 1e-6), std::max(y2 - y1, 1e-6)});
            cairo_new_path(cr);
        }
        total = total.united(r);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    bounds = total;
}

}  // namespace runtime
