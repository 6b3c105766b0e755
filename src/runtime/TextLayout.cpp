/*
 * Lays text out with pango and paints it through cairo, both for the runs of pictures and for the
 * boxes of text fields. Measuring and drawing share one path: layoutFor points the thread's pango
 * context at a cairo context and builds a layout, and for runs runOrigin then turns baseline and
 * anchor into a top-left corner. Whoever calls layoutFor owns the layout and must unref it. The
 * pango and scratch cairo contexts are thread_local, so threads never share one.
 */
#include "runtime/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace runtime::text {

namespace {

// One pango context per thread, made from that thread's own default font map
// (the raster workers draw text, and the replay lays it out on a thread of its
// own), freed when the thread ends; pango_cairo_update_context points it at
// the cairo context about to be drawn into.
PangoContext* sharedContext() {
    // The initialiser runs on a thread's first call only; later calls return the same context,
    // which stays owned here, so callers must not unref it.
    thread_local std::unique_ptr<PangoContext, decltype(&g_object_unref)> ctx([] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, fo);
        cairo_font_options_destroy(fo);
        return c;
    }(), &g_object_unref);
    return ctx.get();
}

// A scratch cairo context with identity transform, for measuring.
cairo_t* measuringCairo() {
    thread_local std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr([] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* c = cairo_create(s);
        // The cairo context holds its own reference to the surface, so dropping this one leaves
        // the context as sole owner.
        cairo_surface_destroy(s);
        return c;
    }(), &cairo_destroy);
    return cr.get();
}

// pango keeps sizes and widths as int of 1/PANGO_SCALE units: a value past
// about two million units does not fit.
double fontSizeFor(double size) { return size > MIN_FONT_SIZE ? std::min(size, MAX_FONT_SIZE) : MIN_FONT_SIZE; }
int pangoUnits(double v) {
    // NaN would pass through clamp unchanged, and casting it to int is undefined, so it becomes 0,
    // as do infinities. Finite values reach at most 1e6 * 1024 = 1,024,000,000, which fits an int.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -MAX_LAYOUT_EXTENT, MAX_LAYOUT_EXTENT) * PANGO_SCALE);
}

PangoFontDescription* fontOf(const std::string& family, double size, bool bold, bool italic) {
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, family.empty() ? "DejaVu Sans" : family.c_str());
    // An absolute size is in user units, not points, so no screen resolution enters: 16 becomes
    // 16384 pango units. NaN fails the comparison in fontSizeFor and ends up as the minimum.
    pango_font_description_set_absolute_size(fd, fontSizeFor(size) * PANGO_SCALE);
    pango_font_description_set_weight(fd, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fd, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return fd;
}

PangoLayout* layoutFor(cairo_t* cr, const std::string& text, const std::string& family, double size, bool bold,
                       bool italic) {
    PangoContext* ctx = sharedContext();
    // The context still carries the transform and options of the last cairo context it served, so
    // it is updated before the layout is made from it.
    pango_cairo_update_context(cr, ctx);
    PangoLayout* layout = pango_layout_new(ctx);
    PangoFontDescription* fd = fontOf(family, size, bold, italic);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

// Top-left of the run's layout in op space: SVG places text by its baseline and anchor.
Point runOrigin(PangoLayout* layout, const TextRun& run) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double w = logical.width / double(PANGO_SCALE);
    // With x = 100 and a layout 40 wide, Start keeps 100, Middle gives 80 and End gives 60. Only
    // the first line's baseline counts, so further lines hang below y.
    double x = run.x;
    if (run.anchor == TextRun::Anchor::Middle) x -= w / 2;
    if (run.anchor == TextRun::Anchor::End) x -= w;
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    return {x, run.y - baseline};
}

Rect pangoRect(const PangoRectangle& r) {
    return {r.x / double(PANGO_SCALE), r.y / double(PANGO_SCALE), r.width / double(PANGO_SCALE),
            r.height / double(PANGO_SCALE)};
}

}  // namespace

Rect measureRun(const TextRun& run) {
    if (run.text.empty()) return {};
    cairo_t* cr = measuringCairo();
    PangoLayout* layout = layoutFor(cr, run.text, run.fontFamily, run.fontSize, run.bold, run.italic);
    Point o = runOrigin(layout, run);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    // Ink can stick out of the line box, as slanted glyphs do, and the line box covers blank space
    // without ink, so neither alone is enough.
    Rect r = pangoRect(ink).united(pangoRect(logical));
    return {r.x + o.x, r.y + o.y, r.w, r.h};
}

void drawRun(cairo_t* cr, const TextRun& run, void (*applyPaint)(cairo_t*, const Paint&, double),
             const Paint& fill, double opacity) {
    if (run.text.empty() || fill.kind == Paint::Kind::None) return;
    PangoLayout* layout = layoutFor(cr, run.text, run.fontFamily, run.fontSize, run.bold, run.italic);
    Point o = runOrigin(layout, run);
    cairo_save(cr);
    // Both drawing calls below take the current point as the layout's top-left, so applyPaint must
    // leave it in place.
    cairo_move_to(cr, o.x, o.y);
    applyPaint(cr, fill, opacity);
    if (fill.kind == Paint::Kind::Solid) {
        pango_cairo_show_layout(cr, layout);
    } else {
        // Gradients fill the glyph outlines.
        pango_cairo_layout_path(cr, layout);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

void drawField(cairo_t* cr, const FieldText& field) {
    const auto& f = field.format;
    const Rect& box = field.box;
    if (field.text.empty() || box.empty() || f.color.a <= 0) return;
    PangoLayout* layout = layoutFor(cr, field.text, f.fontFamily, f.fontSize, f.bold, f.italic);
    PangoAlignment align = f.align == TextField::Align::Center  ? PANGO_ALIGN_CENTER
                           : f.align == TextField::Align::Right ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT;
    double xOffset = 0;
    if (f.wrap) {
        pango_layout_set_width(layout, pangoUnits(box.w));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, align);
    } else {
        // Unwrapped lines keep their length; the box only places them.
        pango_layout_set_alignment(layout, align);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        double w = logical.width / double(PANGO_SCALE);
        // Without a layout width, alignment only lines the lines up with each other, so the whole
        // block is shifted here. A text 140 wide in a box of 100 gets -20 when centred and -40
        // when right-aligned; the clip cuts off what sticks out.
        if (align == PANGO_ALIGN_CENTER) xOffset = (box.w - w) / 2;
        if (align == PANGO_ALIGN_RIGHT) xOffset = box.w - w;
    }
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, f.color.r, f.color.g, f.color.b, f.color.a);
    // This has to follow cairo_clip, which clears the path and the current point with it.
    cairo_move_to(cr, box.x + xOffset, box.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// Measuring makes pango load each family; the result is dropped. The context belongs to the
// calling thread, so each drawing thread has to call this itself. Only the regular upright faces
// are touched.
void warmUp() {
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        TextRun run;
        run.text = "Ag";
        run.fontFamily = family;
        measureRun(run);
    }
}

}  // namespace runtime::text
