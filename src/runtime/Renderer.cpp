// How a frame is drawn:
//  - render() takes the stage's damage. A new size, invalidate() or full
//    damage repaints the whole buffer; otherwise each damaged stage rectangle
//    is mapped to device pixels, rounded out and grown by one pixel for
//    antialiasing, overlapping ones are merged, and each is repainted alone:
//    clipped to it, cleared (black bars, the stage colour on the stage area),
//    then the tree is walked and every leaf whose device extent misses the
//    rectangle is skipped.
//  - Leaves are blitted from rasters cached per device placement (see
//    RasterCache.h) with nearest filtering at whole-pixel offsets, so a partial
//    repaint gives exactly the pixels of a full one.
//  - A subtree with a colour effect or a group alpha is painted into a surface
//    of its own, covering its device extent within the current clip, then
//    transformed and composited. Transparent pixels stay transparent, so the
//    result does not depend on how much of the subtree is being repainted.
#include "runtime/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/Bitmap.h"
#include "runtime/CairoPaths.h"
#include "runtime/RasterCache.h"
#include "runtime/RenderTuning.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

namespace runtime {

RenderTuning& renderTuning() {
    static RenderTuning tuning;
    return tuning;
}

namespace {

// Antialiasing may touch a pixel beyond the exact extents of a path.
constexpr int AA_MARGIN = 1;
// A leaf bigger than this on the device is drawn directly instead of cached
// (a backdrop scaled far beyond the window would otherwise cost a huge raster).
constexpr long MAX_RASTER_PIXELS = 16L * 1024 * 1024;

void setCairoMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

cairo_extend_t extendOf(Paint::Spread s) {
    switch (s) {
        case Paint::Spread::Reflect: return CAIRO_EXTEND_REFLECT;
        case Paint::Spread::Repeat: return CAIRO_EXTEND_REPEAT;
        default: return CAIRO_EXTEND_PAD;
    }
}

// Sets `p` times `opacity` as the source of cr, in cr's current user space.
void applyPaint(cairo_t* cr, const Paint& p, double opacity) {
    if (p.kind == Paint::Kind::Solid || p.stops.size() == 1) {
        const Color& c = p.kind == Paint::Kind::Solid ? p.color : p.stops.front().color;
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * opacity);
        return;
    }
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
    std::vector<Group> groups;
    auto endGroup = [&] {
        Group g = groups.back();
        groups.pop_back();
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
                if (op.path.empty() || (!fill && !stroke) || op.opacity <= 0) break;
                cairo_save(cr);
                applyMatrix(cr, op.transform);
                appendPath(cr, op.path);
                if (fill) {
                    cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    applyPaint(cr, op.fill, op.opacity);
                    cairo_fill_preserve(cr);
                }
                if (stroke && op.strokeStyle.width > 0) {
                    applyStrokeStyle(cr, op.strokeStyle);
                    applyPaint(cr, op.stroke, op.opacity);
                    cairo_stroke_preserve(cr);
                }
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
                    cairo_matrix_t keep;
                    cairo_get_matrix(cr, &keep);
                    applyMatrix(cr, op.transform);
                    appendPath(cr, op.path);
                    cairo_set_fill_rule(cr, op.evenOddFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                    cairo_clip(cr);
                    cairo_set_matrix(cr, &keep);
                }
                bool push = op.opacity < 1;
                if (push && renderTuning().contentSizedGroups && i < d.groupBounds.size())
                    clipToContent(cr, d.groupBounds[i]);
                if (push) cairo_push_group(cr);
                groups.push_back({push, std::clamp(op.opacity, 0.0, 1.0)});
                break;
            }
            case DrawOp::Kind::EndGroup:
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
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, d.width, d.height, d.width * 4);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_t* pat = cairo_get_source(cr);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, d.width, d.height);
    cairo_fill(cr);
    cairo_surface_destroy(s);
}

void drawLeafContent(cairo_t* cr, const DisplayNode& n) {
    if (auto* shape = dynamic_cast<const Shape*>(&n)) {
        if (shape->drawing()) drawDrawing(cr, *shape->drawing());
    } else if (auto* bmp = dynamic_cast<const Bitmap*>(&n)) {
        if (bmp->data()) drawBitmap(cr, *bmp->data());
    } else if (auto* tf = dynamic_cast<const TextField*>(&n)) {
        text::drawField(cr, *tf);
    }
}

LeafCache& leafCacheOf(const DisplayNode& n) {
    auto& slot = n.renderCache();
    if (!slot) slot = std::make_shared<LeafCache>();
    return *static_cast<LeafCache*>(slot.get());
}

// What a leaf draws, in its own coordinates. Text runs are measured by pango,
// because the picture's own bounds only estimate them.
Rect leafExtent(const DisplayNode& n, LeafCache& lc) {
    if (lc.localExtent) return *lc.localExtent;
    Rect r = n.contentBounds();
    if (auto* tf = dynamic_cast<const TextField*>(&n); tf && tf->text().empty()) r = {};
    if (auto* shape = dynamic_cast<const Shape*>(&n); shape && shape->drawing()) {
        for (const auto& op : shape->drawing()->ops)
            if (op.kind == DrawOp::Kind::Text) r = r.united(op.transform.mapRect(text::measureRun(op.text)));
    }
    lc.localExtent = r;
    return r;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

// Applies the colour transform, then the colour matrix, to every pixel of a
// premultiplied ARGB32 image, on unpremultiplied 0..255 values, clamped.
// Fully transparent pixels stay transparent: they lie outside what the
// subtree draws, and must not depend on how large the group surface is.
void applyColorEffects(cairo_surface_t* s, const ColorTransform* ct, const ColorMatrix* cm) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a8 = p >> 24;
            if (a8 == 0) continue;
            double un = 255.0 / a8;
            double r = ((p >> 16) & 255) * un, g = ((p >> 8) & 255) * un, b = (p & 255) * un, a = a8;
            if (ct) {
                r = std::clamp(r * ct->redMultiplier + ct->redOffset, 0.0, 255.0);
                g = std::clamp(g * ct->greenMultiplier + ct->greenOffset, 0.0, 255.0);
                b = std::clamp(b * ct->blueMultiplier + ct->blueOffset, 0.0, 255.0);
                a = std::clamp(a * ct->alphaMultiplier + ct->alphaOffset, 0.0, 255.0);
            }
            if (cm) {
                const auto& m = cm->m;
                double nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
                double ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
                double nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
                double na = m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19];
                r = std::clamp(nr, 0.0, 255.0);
                g = std::clamp(ng, 0.0, 255.0);
                b = std::clamp(nb, 0.0, 255.0);
                a = std::clamp(na, 0.0, 255.0);
            }
            uint8_t oa = toByte(a);
            if (oa == 0) {
                row[x] = 0;
                continue;
            }
            double pm = oa / 255.0;
            row[x] = (uint32_t{oa} << 24) | (uint32_t{toByte(r * pm)} << 16) | (uint32_t{toByte(g * pm)} << 8) |
                     toByte(b * pm);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Walks the display tree and paints it into one target, clipped to a pixel
// rectangle. Leaves go through the raster cache; subtrees with colour effects
// or a group alpha are painted into a surface of their own first.
class Painter {
public:
    Painter(SharedRasters& shared, Renderer::Stats& stats) : _shared(shared), _stats(stats) {}

    struct Target {
        cairo_t* cr;
        IntRect clip;  // device bounding box of everything that may be painted
    };

    // Paints `node` with `device` as its full transform to the target's pixels.
    void paintNode(const DisplayNode& n, const Matrix& device, const Target& t) {
        const ColorTransform& ct = n.colorTransform();
        double alpha = n.alpha();
        // An alpha-only transform that only fades is plain opacity.
        bool ctAsOpacity = ct.isAlphaOnly() && ct.alphaMultiplier <= 1;
        if (ctAsOpacity) alpha *= std::max(ct.alphaMultiplier, 0.0);
        if (alpha <= 0) return;
        bool effect = !ctAsOpacity || n.colorMatrix().has_value();

        if (!effect && (alpha >= 1 || !n.isContainer())) {
            paintContents(n, device, t, alpha);
            return;
        }
        IntRect ext = subtreeExtent(n, device).intersected(t.clip);
        if (ext.empty()) return;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ext.w, ext.h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return;
        }
        // The group surface keeps device coordinates, so cached rasters land on the same pixels.
        cairo_surface_set_device_offset(s, -ext.x, -ext.y);
        cairo_t* g = cairo_create(s);
        paintContents(n, device, {g, ext}, 1.0);
        cairo_destroy(g);
        if (effect) applyColorEffects(s, ctAsOpacity ? nullptr : &ct, n.colorMatrix() ? &*n.colorMatrix() : nullptr);
        cairo_surface_set_device_offset(s, 0, 0);
        cairo_set_source_surface(t.cr, s, ext.x, ext.y);
        cairo_rectangle(t.cr, ext.x, ext.y, ext.w, ext.h);
        if (alpha >= 1) {
            cairo_fill(t.cr);
        } else {
            cairo_save(t.cr);
            cairo_clip(t.cr);
            cairo_paint_with_alpha(t.cr, alpha);
            cairo_restore(t.cr);
        }
        cairo_surface_destroy(s);
    }

private:
    // Clip, own content (leaves), then children; `alpha` only ever applies to a leaf.
    void paintContents(const DisplayNode& n, const Matrix& device, const Target& t, double alpha) {
        Target inner = t;
        const auto& clip = n.clipRect();
        if (clip) {
            inner.clip = t.clip.intersected(IntRect::around(device.mapRect(*clip)));
            if (inner.clip.empty()) return;
            cairo_save(t.cr);
            setCairoMatrix(t.cr, device);
            cairo_rectangle(t.cr, clip->x, clip->y, clip->w, clip->h);
            cairo_identity_matrix(t.cr);
            cairo_clip(t.cr);
        }
        if (!n.isContainer()) paintLeaf(n, device, inner, alpha);
        for (const auto& c : n.children())
            if (c->visible()) paintNode(*c, device * c->localMatrix(), inner);
        if (clip) cairo_restore(t.cr);
    }

    void paintLeaf(const DisplayNode& n, const Matrix& device, const Target& t, double alpha) {
        LeafCache& lc = leafCacheOf(n);
        Rect ext = leafExtent(n, lc);
        if (ext.empty()) return;
        DevicePlacement place = DevicePlacement::of(device);
        if (!place.raster.invertible()) return;
        IntRect local = IntRect::around(place.raster.mapRect(ext)).grown(AA_MARGIN);
        IntRect dev = local.translated(place.ix, place.iy);
        if (!dev.intersects(t.clip)) return;

        if (local.area() > MAX_RASTER_PIXELS) {
            paintDirect(n, place, dev.intersected(t.clip), t, alpha);
            return;
        }
        RasterKey key = RasterKey::of(n.contentVersion(), place);
        RasterRef raster = lc.find(key);
        const Shape* shape = dynamic_cast<const Shape*>(&n);
        if (!raster && shape && shape->drawing()) {
            raster = _shared.find(shape->drawing(), key);
            if (raster) lc.store(key, raster);
        }
        if (raster) {
            ++_stats.rastersReused;
        } else {
            raster = build(n, place.raster, local);
            if (!raster) return;
            ++_stats.rastersBuilt;
            lc.store(key, raster);
            if (shape && shape->drawing()) _shared.store(shape->drawing(), key, raster);
        }
        IntRect at = raster->rect.translated(place.ix, place.iy);
        cairo_set_source_surface(t.cr, raster->surface, at.x, at.y);
        cairo_pattern_set_filter(cairo_get_source(t.cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(t.cr, at.x, at.y, at.w, at.h);
        if (alpha >= 1) {
            cairo_fill(t.cr);
        } else {
            cairo_save(t.cr);
            cairo_clip(t.cr);
            cairo_paint_with_alpha(t.cr, alpha);
            cairo_restore(t.cr);
        }
    }

    // Rasterises a leaf at `placement` (linear part and quantised fraction) into `rect`.
    static RasterRef build(const DisplayNode& n, const Matrix& placement, const IntRect& rect) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.w, rect.h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        cairo_t* cr = cairo_create(s);
        setCairoMatrix(cr, Matrix::translation(-rect.x, -rect.y) * placement);
        drawLeafContent(cr, n);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        return std::make_shared<Raster>(s, rect);
    }

    // Draws a leaf straight into the target (too large to cache), with the same quantised placement.
    static void paintDirect(const DisplayNode& n, const DevicePlacement& place, const IntRect& area,
                            const Target& t, double alpha) {
        if (area.empty()) return;
        cairo_save(t.cr);
        cairo_rectangle(t.cr, area.x, area.y, area.w, area.h);
        cairo_clip(t.cr);
        if (alpha < 1) cairo_push_group(t.cr);
        setCairoMatrix(t.cr, place.drawn());
        drawLeafContent(t.cr, n);
        if (alpha < 1) {
            cairo_identity_matrix(t.cr);
            cairo_pop_group_to_source(t.cr);
            cairo_paint_with_alpha(t.cr, alpha);
        }
        cairo_restore(t.cr);
    }

    // Device pixels the subtree may paint (visible parts only), computed while descending.
    IntRect subtreeExtent(const DisplayNode& n, const Matrix& device) {
        IntRect r;
        if (!n.isContainer()) {
            Rect ext = leafExtent(n, leafCacheOf(n));
            DevicePlacement place = DevicePlacement::of(device);
            if (!ext.empty())
                r = IntRect::around(place.raster.mapRect(ext)).grown(AA_MARGIN).translated(place.ix, place.iy);
        }
        for (const auto& c : n.children())
            if (c->visible() && c->alpha() > 0) r = r.united(subtreeExtent(*c, device * c->localMatrix()));
        if (n.clipRect()) r = r.intersected(IntRect::around(device.mapRect(*n.clipRect())));
        return r;
    }

    SharedRasters& _shared;
    Renderer::Stats& _stats;
};

void mergeOverlapping(std::vector<IntRect>& rects) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < rects.size() && !changed; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].intersects(rects[j])) {
                    rects[i] = rects[i].united(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                    break;
                }
    }
}

// cairo's image surfaces end at 32767 pixels a side.
constexpr int MAX_SURFACE_SIDE = 32767;

cairo_surface_t* newSurface(int w, int h, std::string* error = nullptr) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w <= 0 || h <= 0 || w > MAX_SURFACE_SIDE || h > MAX_SURFACE_SIDE) {
        if (error) *error = "a picture of " + size + " pixels: each side must be 1 to " + std::to_string(MAX_SURFACE_SIDE);
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_status_t st = cairo_surface_status(s); st != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = st == CAIRO_STATUS_NO_MEMORY ? "not enough memory for a picture of " + size + " pixels"
                                                   : "cannot make a picture of " + size + " pixels: " +
                                                         cairo_status_to_string(st);
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

bool savePng(cairo_surface_t* s, const std::filesystem::path& file, std::string* error) {
    cairo_status_t st = cairo_surface_write_to_png(s, file.string().c_str());
    if (st != CAIRO_STATUS_SUCCESS && error) *error = "cannot write " + file.string() + ": " + cairo_status_to_string(st);
    return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct Renderer::Impl {
    cairo_surface_t* buffer = nullptr;
    int width = 0, height = 0;
    bool invalid = true;
    Color stageColor{1, 1, 1, 1};
    SharedRasters shared;

    ~Impl() {
        if (buffer) cairo_surface_destroy(buffer);
    }

    // Repaints the stage inside each rectangle of the surface: black, the stage
    // area in its colour, then the display tree.
    void paintStage(cairo_surface_t* target, Stage& stage, const std::vector<IntRect>& rects, Stats& stats) {
        int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
        Matrix view = stage.viewMatrix(w, h);
        Rect stageArea = view.mapRect({0, 0, stage.stageWidth(), stage.stageHeight()});
        Painter painter(shared, stats);
        cairo_t* cr = cairo_create(target);
        for (const IntRect& r : rects) {
            cairo_save(cr);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_clip(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            if (stageColor.a > 0) {
                cairo_set_source_rgba(cr, stageColor.r, stageColor.g, stageColor.b, stageColor.a);
                cairo_rectangle(cr, stageArea.x, stageArea.y, stageArea.w, stageArea.h);
                cairo_fill(cr);
            }
            // Nothing of the game shows in the letterbox bars.
            cairo_rectangle(cr, stageArea.x, stageArea.y, stageArea.w, stageArea.h);
            cairo_clip(cr);
            if (stage.visible()) painter.paintNode(stage, view * stage.localMatrix(), {cr, r});
            cairo_restore(cr);
            stats.pixelsPainted += r.area();
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
    }
};

Renderer::Renderer() : _impl(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

cairo_surface_t* Renderer::surface() const { return _impl->buffer; }
void Renderer::invalidate() { _impl->invalid = true; }
void Renderer::setStageColor(const Color& color) {
    _impl->stageColor = color;
    _impl->invalid = true;
}
const Color& Renderer::stageColor() const { return _impl->stageColor; }

std::vector<PixelRect> Renderer::render(Stage& stage, int width, int height) {
    _stats = {};
    if (width <= 0 || height <= 0) return {};
    bool full = false;
    std::vector<Rect> damage = stage.takeDamage(full);
    if (!_impl->buffer || width != _impl->width || height != _impl->height) {
        // Rasters for the old size would stay on the leaves; only the new size's are kept.
        if (_impl->width > 0) dropRasters(stage);
        if (_impl->buffer) cairo_surface_destroy(_impl->buffer);
        _impl->buffer = newSurface(width, height);
        if (!_impl->buffer) {
            _impl->width = _impl->height = 0;
            return {};
        }
        _impl->width = width;
        _impl->height = height;
        full = true;
    }
    if (_impl->invalid) full = true;
    _impl->invalid = false;

    IntRect screen{0, 0, width, height};
    std::vector<IntRect> rects;
    if (full) {
        rects.push_back(screen);
    } else {
        Matrix view = stage.viewMatrix(width, height);
        for (const Rect& d : damage) {
            IntRect r = IntRect::around(view.mapRect(d)).grown(AA_MARGIN).intersected(screen);
            if (!r.empty()) rects.push_back(r);
        }
        mergeOverlapping(rects);
    }
    if (rects.empty()) return {};
    _impl->paintStage(_impl->buffer, stage, rects, _stats);

    std::vector<PixelRect> out;
    out.reserve(rects.size());
    for (const auto& r : rects) out.push_back({r.x, r.y, r.w, r.h});
    return out;
}

bool Renderer::writePng(Stage& stage, int width, int height, const std::filesystem::path& file,
                        std::string* error) {
    cairo_surface_t* s = newSurface(width, height, error);
    if (!s) return false;
    // A one-off picture: the stage's damage stays for the window's renderer.
    Renderer r;
    r._impl->paintStage(s, stage, {IntRect{0, 0, width, height}}, r._stats);
    bool ok = savePng(s, file, error);
    cairo_surface_destroy(s);
    return ok;
}

cairo_surface_t* Renderer::drawNode(DisplayNode& node, const Rect& area, int width, int height, std::string* error) {
    if (area.empty() || !std::isfinite(area.w) || !std::isfinite(area.h)) {
        if (error) *error = "nothing to draw: the area to show is empty";
        return nullptr;
    }
    cairo_surface_t* s = newSurface(width, height, error);
    if (!s) return nullptr;
    double scale = std::min(width / area.w, height / area.h);
    Matrix fit = Matrix::translation((width - area.w * scale) / 2, (height - area.h * scale) / 2) *
                 Matrix::scaling(scale, scale) * Matrix::translation(-area.x, -area.y);
    SharedRasters shared;
    Stats stats;
    Painter painter(shared, stats);
    cairo_t* cr = cairo_create(s);
    // Only the area shows, as the stage shows only itself.
    Rect shown = fit.mapRect(area);
    cairo_rectangle(cr, shown.x, shown.y, shown.w, shown.h);
    cairo_clip(cr);
    // The node is drawn in its own coordinates, whatever its placement and visibility.
    painter.paintNode(node, fit, {cr, {0, 0, width, height}});
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

bool Renderer::writeNodePng(DisplayNode& node, const Rect& area, int width, int height,
                            const std::filesystem::path& file, std::string* error) {
    cairo_surface_t* s = drawNode(node, area, width, height, error);
    if (!s) return false;
    bool ok = savePng(s, file, error);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace runtime
