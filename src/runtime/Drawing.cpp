#include "runtime/Drawing.h"

#include <algorithm>
#include <cmath>

#include "runtime/CairoPaths.h"
#include "runtime/TextLayout.h"

namespace runtime {

Rect textRunBounds(const DrawOp& op) { return text::measureRun(op.text); }

namespace {
Path transformedPath(const Path& path, const Matrix& m) {
    Path out = path;
    for (auto& c : out) {
        int points = c.op == PathCommand::Op::CurveTo ? 3 : c.op == PathCommand::Op::Close ? 0 : 1;
        for (int i = 0; i < points; ++i) {
            Point p = m.apply({c.p[2 * i], c.p[2 * i + 1]});
            c.p[2 * i] = p.x;
            c.p[2 * i + 1] = p.y;
        }
    }
    return out;
}

}  // namespace

void Drawing::computeGroupBounds() {
    groupBounds.assign(ops.size(), Rect{});
    // Open groups that push a surface, innermost last; each op widens all of them.
    std::vector<std::size_t> open;
    std::vector<bool> pushes;  // per open group of any kind
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        if (op.kind == DrawOp::Kind::BeginGroup) {
            bool push = op.opacity < 1;
            pushes.push_back(push);
            if (push) open.push_back(i);
            continue;
        }
        if (op.kind == DrawOp::Kind::EndGroup) {
            if (!pushes.empty()) {
                if (pushes.back()) open.pop_back();
                pushes.pop_back();
            }
            continue;
        }
        if (open.empty()) continue;
        for (std::size_t g : open) groupBounds[g] = groupBounds[g].united(opBounds[i]);
    }
}

void Drawing::computeBounds() {
    // cairo computes exact fill and stroke extents for every op in its own space.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    Rect total;
    opBounds.clear();
    opBounds.reserve(ops.size());
    for (const auto& op : ops) {
        Rect r;
        if (op.kind == DrawOp::Kind::Text) {
            r = op.transform.mapRect(textRunBounds(op));
        } else if (op.kind == DrawOp::Kind::Path && !op.path.empty()) {
            // Measure in the picture's own space with the points already
            // transformed, so a rotated shape gets its true box, not the box of
            // its rotated box.
            cairo_identity_matrix(cr);
            appendPath(cr, transformedPath(op.path, op.transform));
            double x1, y1, x2, y2;
            if (op.stroke.kind != Paint::Kind::None) {
                StrokeStyle scaled = op.strokeStyle;
                scaled.width *= std::sqrt(std::abs(op.transform.determinant()));
                applyStrokeStyle(cr, scaled);
                cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
            } else {
                cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
            }
            if (x2 > x1 || y2 > y1) r = {x1, y1, std::max(x2 - x1, 1e-6), std::max(y2 - y1, 1e-6)};
            cairo_new_path(cr);
        }
        opBounds.push_back(r);
        total = total.united(r);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    bounds = total;
    computeGroupBounds();
}

}  // namespace runtime
