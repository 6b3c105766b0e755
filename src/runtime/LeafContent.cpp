/*
 * Turns a display node into a self-contained piece of content and paints that content with cairo.
 * LeafContent::of picks the drawing, bitmap or text out of the node, and draw later paints
 * whichever is set without touching the node again. Vector drawings are replayed operation by
 * operation, with a stack that pairs group begins with group ends, and their paints become cairo
 * sources under the transform then in force.
 */
#include "runtime/LeafContent.h"

#include <algorithm>

#include "runtime/CairoPaths.h"
#include "runtime/RasterCache.h"
#include "runtime/RenderTuning.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

namespace runtime {

namespace {

cairo_extend_t extendOf(Paint::Spread s) {
    switch (s) {
        case Paint::Spread::Reflect: return CAIRO_EXTEND_REFLECT;
        case Paint::Spread::Repeat: return CAIRO_EXTEND_REPEAT;
        default: return CAIRO_EXTEND_PAD;
    }
}

// Sets `p` times `opacity` as the source of cr, in cr's current user space.
void applyPaint(cairo_t* cr, const Paint& p, double opacity) {
    // A gradient with one stop has the same colour everywhere, so it takes the plain colour route.
    if (p.kind == Paint::Kind::Solid || p.stops.size() == 1) {
        const Color& c = p.kind == Paint::Kind::Solid ? p.color : p.stops.front().color;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * opacity);
        return;
    }
    // Nothing usable to paint with: a transparent source lets the caller's fill or stroke go ahead
    // with no effect. A gradient matrix without an inverse must stop here, since cairo puts a
    // pattern given such a matrix into an error state.
    if ((p.kind != Paint::Kind::Linear && p.kind != Paint::Kind::Radial) || p.stops.empty() ||
        !p.gradientMatrix.invertible()) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_pattern_t* pat = p.kind == Paint::Kind::Linear
                               ? cairo_pattern_create_linear(p.x1, p.y1, p.x2, p.y2)
                               : cairo_pattern_create_radial(p.fx, p.fy, 0, p.cx, p.cy, std::max(p.r, 0.0));
    for (const auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, std::clamp(s.offset, 0.0, 1.0), s.color.r, s.color.g, s.color.b,
                                          s.color.a * opacity);
    // cairo wants user space to gradient space: the inverse of the gradient matrix.
    Matrix inv = p.gradientMatrix.inverted();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(pat, &cm);
    cairo_pattern_set_extend(pat, extendOf(p.spread));
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, so this drops only the local one.
    cairo_pattern_destroy(pat);
}

// Clips to the whole device pixels around `box` (in cr's user space), so that
// a group pushed next is only as large as what it holds, not the whole target.
// Outside the box the group would stay transparent, so nothing changes.
void clipToContent(cairo_t* cr, const Rect& box) {
    if (box.empty()) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Rect dev = Matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.mapRect(box);
    IntRect px = IntRect::around(dev).grown(AA_MARGIN);
    if (px.empty()) return;
    // The rectangle is in device pixels, hence the identity matrix. cairo keeps a clip in device
    // space, so it survives putting the old matrix back, and it only narrows the clip already set.
    // The caller's cairo_restore lifts it.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, px.x, px.y, px.w, px.h);
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
}

void drawDrawing(cairo_t* cr, const Drawing& d) {
    struct Group {
        bool pushed;
        double opacity;
    };
    // Every BeginGroup does one cairo_save and adds one entry, and endGroup undoes both. Groups
    // still open after the last operation are closed too, so cr's save stack ends balanced.
    std::vector<Group> groups;
    auto endGroup = [&] {
        Group g = groups.back();
        groups.pop_back();
        // The group is painted before the restore, while its clip still applies.
        if (g.pushed) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, g.opacity);
        }
        cairo_restore(cr);
    };
    for (std::size_t i = 0; i < d.ops.size(); ++i) {
        const DrawOp& op = d.ops[i];
        switch (op.kind) {
            case DrawOp::Kind::Path: {
                bool fill = op.fill.kind != Paint::Kind::None, stroke = op.stroke.kind != Paint::Kind::None;
                // Leaves before cairo_save, so the save and restore below stay paired.
                if (op.path.empty() || (!fill && !stroke) || op.opacity <= 0) break;
                cairo_save(cr);
                applyMatrix(cr, op.transform);
                appendPath(cr, op.path);
                if (fill) {
                    cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    applyPaint(cr, op.fill, op.opacity);
                    // Keeps the path for the stroke, which goes on top of the fill.
                    cairo_fill_preserve(cr);
                }
                if (stroke && op.strokeStyle.width > 0) {
                    applyStrokeStyle(cr, op.strokeStyle);
                    applyPaint(cr, op.stroke, op.opacity);
                    cairo_stroke_preserve(cr);
                }
                // The current path is not part of what cairo_restore resets; left in place, it
                // would join the next operation's path.
                cairo_new_path(cr);
                cairo_restore(cr);
                break;
            }
            case DrawOp::Kind::Text:
                if (op.opacity <= 0) break;
                cairo_save(cr);
                applyMatrix(cr, op.transform);
                text::drawRun(cr, op.text, applyPaint, op.fill, op.opacity);
                cairo_restore(cr);
                break;
            case DrawOp::Kind::BeginGroup: {
                cairo_save(cr);
                if (!op.path.empty()) {
                    // The group's transform places only its clip path. Operations inside carry
                    // their own transforms to the picture's space, as does the group's box, so the
                    // matrix is put back after clipping.
                    cairo_matrix_t keep;
                    cairo_get_matrix(cr, &keep);
                    applyMatrix(cr, op.transform);
                    appendPath(cr, op.path);
                    cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    cairo_clip(cr);
                    cairo_set_matrix(cr, &keep);
                }
                // Opacity has to apply to the group as a whole: two overlapping opaque shapes at
                // 0.5 would cover 0.75 where they overlap if faded one by one, but stay at 0.5
                // through a group surface.
                bool push = op.opacity < 1;
                if (push && renderTuning().contentSizedGroups && i < d.groupBounds.size())
                    clipToContent(cr, d.groupBounds[i]);
                if (push) cairo_push_group(cr);
                groups.push_back({push, std::clamp(op.opacity, 0.0, 1.0)});
                break;
            }
            case DrawOp::Kind::EndGroup:
                // An end without a begin is ignored, as it is when the group bounds are computed.
                if (!groups.empty()) endGroup();
                break;
        }
    }
    while (!groups.empty()) endGroup();
}

void drawBitmap(cairo_t* cr, const BitmapData& d) {
    if (d.width <= 0 || d.height <= 0 || d.pixels.size() < std::size_t(d.width) * d.height) return;
    // cairo only reads the pixels of a source surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(d.pixels.data()));
    // Wraps the pixels without copying them, with rows packed at four bytes a pixel.
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, d.width, d.height, d.width * 4);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_t* pat = cairo_get_source(cr);
    // Smoothing at the border of a scaled bitmap then samples repeated edge pixels instead of
    // transparent ones, which would fade the edges.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, d.width, d.height);
    cairo_fill(cr);
    // cr still refers to this surface as its source, so the pixels must outlive any further
    // painting with it.
    cairo_surface_destroy(s);
}

}  // namespace

// A node of any other type gives content with all three members null, for which draw does nothing.
LeafContent LeafContent::of(const DisplayNode& n) {
    LeafContent c;
    if (auto* shape = dynamic_cast<const Shape*>(&n)) c.drawing = shape->drawing();
    else if (auto* bmp = dynamic_cast<const Bitmap*>(&n)) c.bitmap = bmp->data();
    else if (auto* field = dynamic_cast<const TextField*>(&n))
        c.field = std::make_shared<text::FieldText>(text::FieldText::of(*field));
    return c;
}

void LeafContent::draw(cairo_t* cr) const {
    if (drawing) drawDrawing(cr, *drawing);
    else if (bitmap) drawBitmap(cr, *bitmap);
    else if (field) text::drawField(cr, *field);
}

}  // namespace runtime
