#include "runtime/Shape.h"

#include <cairo.h>

#include <vector>

#include "runtime/CairoPaths.h"

namespace runtime {

Shape::Shape(DrawingRef drawing) : _drawing(std::move(drawing)) {}

void Shape::setDrawing(DrawingRef drawing) {
    contentChanged();
    _drawing = std::move(drawing);
}

Rect Shape::contentBounds() const { return _drawing ? _drawing->bounds : Rect{}; }

bool Shape::hitTestContent(Point local) const {
    if (!_drawing || !_drawing->bounds.contains(local)) return false;
    // One tiny context serves every hit test (game thread only); cairo only evaluates geometry here.
    static cairo_t* cr = cairo_create(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    // Whether `local` lies inside op's path (filled, and if asked, stroked).
    auto inPath = [&](const DrawOp& op, bool fill, bool stroke) {
        cairo_identity_matrix(cr);
        applyMatrix(cr, op.transform);
        appendPath(cr, op.path);
        double ux = local.x, uy = local.y;
        cairo_device_to_user(cr, &ux, &uy);
        bool in = false;
        if (fill) {
            cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            in = cairo_in_fill(cr, ux, uy);
        }
        if (!in && stroke) {
            applyStrokeStyle(cr, op.strokeStyle);
            in = cairo_in_stroke(cr, ux, uy);
        }
        cairo_new_path(cr);
        return in;
    };
    const auto& ops = _drawing->ops;
    const auto& boxes = _drawing->opBounds;
    // A group with a path clips what it holds, as the renderer draws it: each
    // entry says whether the point lies inside every clip open at that depth.
    std::vector<bool> insideClips;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        bool inside = insideClips.empty() || insideClips.back();
        if (op.kind == DrawOp::Kind::BeginGroup) {
            if (!op.path.empty()) inside = inside && op.transform.invertible() && inPath(op, true, false);
            insideClips.push_back(inside);
            continue;
        }
        if (op.kind == DrawOp::Kind::EndGroup) {
            if (!insideClips.empty()) insideClips.pop_back();
            continue;
        }
        if (!inside) continue;
        if (boxes.size() == ops.size() && !boxes[i].contains(local)) continue;
        if (op.kind == DrawOp::Kind::Text) {
            if (op.transform.invertible() && textRunBounds(op).contains(op.transform.inverted().apply(local)))
                return true;
            continue;
        }
        // A singular transform draws nothing (and would leave cairo's context in error for good).
        if (op.kind != DrawOp::Kind::Path || op.path.empty() || !op.transform.invertible()) continue;
        if (inPath(op, op.fill.kind != Paint::Kind::None, op.stroke.kind != Paint::Kind::None)) return true;
    }
    return false;
}

std::shared_ptr<Shape> Shape::rectangle(const Rect& r, Color fill) {
    auto d = std::make_shared<Drawing>();
    DrawOp op;
    op.kind = DrawOp::Kind::Path;
    op.path = {{PathCommand::Op::MoveTo, {r.x, r.y}},
               {PathCommand::Op::LineTo, {r.right(), r.y}},
               {PathCommand::Op::LineTo, {r.right(), r.bottom()}},
               {PathCommand::Op::LineTo, {r.x, r.bottom()}},
               {PathCommand::Op::Close, {}}};
    op.fill.kind = Paint::Kind::Solid;
    op.fill.color = fill;
    d->ops.push_back(std::move(op));
    d->computeBounds();
    return std::make_shared<Shape>(std::move(d));
}

}  // namespace runtime
