#include "runtime/Shape.h"

#include <cairo.h>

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
    bool hitIt = false;
    const auto& ops = _drawing->ops;
    const auto& boxes = _drawing->opBounds;
    for (std::size_t i = ops.size(); i-- > 0 && !hitIt;) {
        const DrawOp& op = ops[i];
        if (boxes.size() == ops.size() && !boxes[i].contains(local)) continue;
        if (op.kind == DrawOp::Kind::Text) {
            hitIt = op.transform.invertible() && textRunBounds(op).contains(op.transform.inverted().apply(local));
            continue;
        }
        if (op.kind != DrawOp::Kind::Path || op.path.empty()) continue;
        cairo_identity_matrix(cr);
        applyMatrix(cr, op.transform);
        appendPath(cr, op.path);
        double ux = local.x, uy = local.y;
        cairo_device_to_user(cr, &ux, &uy);
        if (op.fill.kind != Paint::Kind::None) {
            cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            hitIt = cairo_in_fill(cr, ux, uy);
        }
        if (!hitIt && op.stroke.kind != Paint::Kind::None) {
            applyStrokeStyle(cr, op.strokeStyle);
            hitIt = cairo_in_stroke(cr, ux, uy);
        }
        cairo_new_path(cr);
    }
    cairo_new_path(cr);
    return hitIt;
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
