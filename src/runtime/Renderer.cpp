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
//    repaint gives exactly the pixels of a full one. The rasters a rectangle
//    lacks are made first, together, on the raster pool (prepare()), then the
//    tree is painted blitting only.
//  - After the frame, the hidden parts one click away are rasterised in the
//    background (BackgroundRasters); the next frame takes what is finished.
//  - A subtree with a colour effect or a group alpha is painted into a surface
//    of its own, covering its device extent within the current clip, then
//    transformed and composited. Transparent pixels stay transparent, so the
//    result does not depend on how much of the subtree is being repainted.
#include "runtime/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "runtime/BackgroundRasters.h"
#include "runtime/LeafContent.h"
#include "runtime/PngWriter.h"
#include "runtime/RasterCache.h"
#include "runtime/RasterJob.h"
#include "runtime/RasterPool.h"
#include "runtime/RenderTuning.h"
#include "runtime/Stage.h"

namespace runtime {

RenderTuning& renderTuning() {
    static RenderTuning tuning;
    return tuning;
}

namespace {

// A leaf bigger than this on the device is drawn directly instead of cached
// (a backdrop scaled far beyond the window would otherwise cost a huge raster).
constexpr long MAX_RASTER_PIXELS = 16L * 1024 * 1024;

void setCairoMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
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
        std::optional<IntRect> bound = std::nullopt;  // what the ancestors' clip rectangles leave (placeLeaf)
    };

    // Rasterises, on the pool, every leaf that painting `n` into `clip` will
    // need and finds in no cache; paintNode then only blits.
    void prepare(const DisplayNode& n, const Matrix& device, const IntRect& clip) {
        std::vector<Wanted> wanted;
        collect(n, device, clip, std::nullopt, wanted);
        if (wanted.empty()) return;
        RasterPool& pool = RasterPool::shared();
        std::vector<RasterJob> jobs;
        std::vector<RasterPool::Task> tasks;
        jobs.reserve(wanted.size());
        for (const Wanted& w : wanted) {
            jobs.emplace_back(LeafContent::of(*w.node), w.placement, w.rect);
            jobs.back().addTasks(tasks);
        }
        pool.runAll(std::move(tasks));
        for (std::size_t i = 0; i < jobs.size(); ++i)
            if (RasterRef r = jobs[i].finish()) _prepared[wanted[i].node] = r;
    }

    // Paints `node` with `device` as its full transform to the target's pixels.
    void paintNode(const DisplayNode& n, const Matrix& device, const Target& t) {
        Look look = lookOf(n);
        if (look.alpha <= 0) return;
        if (!look.ownSurface) {
            paintContents(n, device, t, look.alpha);
            return;
        }
        const ColorTransform& ct = n.colorTransform();
        double alpha = look.alpha;
        bool effect = look.effect, ctAsOpacity = look.ctAsOpacity;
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
        paintContents(n, device, {g, ext, t.bound}, 1.0);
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
    // A child's transform as drawn: its place, moved by its paint offset.
    static Matrix placement(const DisplayNode& c) {
        Point o = c.paintOffset();
        if (o.x == 0 && o.y == 0) return c.localMatrix();
        return Matrix::translation(o.x, o.y) * c.localMatrix();
    }

    // How a node's own alpha and colour effects are applied.
    struct Look {
        double alpha;      // opacity of the node, an alpha-only fade included
        bool ctAsOpacity;  // the colour transform is only that fade
        bool effect;       // colours change: painted through a surface of its own
        bool ownSurface;   // the subtree is composited as one (effect, or a faded container)
    };
    static Look lookOf(const DisplayNode& n) {
        const ColorTransform& ct = n.colorTransform();
        Look l{n.alpha(), ct.isAlphaOnly() && ct.alphaMultiplier <= 1, false, false};
        // An alpha-only transform that only fades is plain opacity.
        if (l.ctAsOpacity) l.alpha *= std::max(ct.alphaMultiplier, 0.0);
        l.effect = !l.ctAsOpacity || n.colorMatrix().has_value();
        l.ownSurface = l.effect || (l.alpha < 1 && n.isContainer());
        return l;
    }

    RasterRef cached(const LeafPlace& p) {
        RasterRef raster = p.cache->find(p.key);
        if (!raster && p.drawing) {
            raster = _shared.find(p.drawing, p.key);
            if (raster) p.cache->store(p.key, raster);
        }
        return raster;
    }

    // A leaf to rasterise before painting.
    struct Wanted {
        const DisplayNode* node;
        Matrix placement;
        IntRect rect;
        DrawingRef drawing;
        RasterKey key;
    };
    // Walks as paintNode does, noting the leaves with no raster yet (one per shared drawing and placement).
    void collect(const DisplayNode& n, const Matrix& device, IntRect clip, std::optional<IntRect> bound,
                 std::vector<Wanted>& wanted) {
        Look look = lookOf(n);
        if (look.alpha <= 0) return;
        if (look.ownSurface) clip = subtreeExtent(n, device).intersected(clip);
        if (n.clipRect()) {
            bound = clippedBound(n, device, bound);
            clip = clip.intersected(*bound);  // clip lies within the old bound already
        }
        if (clip.empty()) return;
        if (!n.isContainer()) {
            auto p = placeLeaf(n, device, clip, bound);
            if (p && p->local.area() <= MAX_RASTER_PIXELS && !cached(*p)) {
                bool twin = p->drawing && std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
                    return w.drawing == p->drawing && w.key.samePlacement(p->key);
                });
                if (!twin) wanted.push_back({&n, p->place.raster, p->local, p->drawing, p->key});
            }
        }
        for (const auto& c : n.children())
            if (c->visible()) collect(*c, device * placement(*c), clip, bound, wanted);
    }

    // Clip, own content (leaves), then children; `alpha` only ever applies to a leaf.
    void paintContents(const DisplayNode& n, const Matrix& device, const Target& t, double alpha) {
        Target inner = t;
        const auto& clip = n.clipRect();
        if (clip) {
            inner.bound = clippedBound(n, device, t.bound);
            inner.clip = t.clip.intersected(*inner.bound);  // t.clip lies within t.bound already
            if (inner.clip.empty()) return;
            cairo_save(t.cr);
            setCairoMatrix(t.cr, device);
            cairo_rectangle(t.cr, clip->x, clip->y, clip->w, clip->h);
            cairo_identity_matrix(t.cr);
            cairo_clip(t.cr);
        }
        if (!n.isContainer()) paintLeaf(n, device, inner, alpha);
        for (const auto& c : n.children())
            if (c->visible()) paintNode(*c, device * placement(*c), inner);
        if (clip) cairo_restore(t.cr);
    }

    void paintLeaf(const DisplayNode& n, const Matrix& device, const Target& t, double alpha) {
        auto p = placeLeaf(n, device, t.clip, t.bound);
        if (!p) return;
        const DevicePlacement& place = p->place;
        if (p->local.area() > MAX_RASTER_PIXELS) {
            paintDirect(n, place, p->dev.intersected(t.clip), t, alpha);
            return;
        }
        RasterRef raster = cached(*p);
        if (raster) {
            ++_stats.rastersReused;
        } else {
            if (auto it = _prepared.find(&n); it != _prepared.end()) {
                raster = std::move(it->second);
                _prepared.erase(it);
            } else {
                raster = RasterJob::buildNow(LeafContent::of(n), place.raster, p->local);
            }
            if (!raster) return;
            ++_stats.rastersBuilt;
            p->cache->store(p->key, raster);
            if (p->drawing) _shared.store(p->drawing, p->key, raster);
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

    // Draws a leaf straight into the target (too large to cache), with the same quantised placement.
    static void paintDirect(const DisplayNode& n, const DevicePlacement& place, const IntRect& area,
                            const Target& t, double alpha) {
        if (area.empty()) return;
        cairo_save(t.cr);
        cairo_rectangle(t.cr, area.x, area.y, area.w, area.h);
        cairo_clip(t.cr);
        if (alpha < 1) cairo_push_group(t.cr);
        setCairoMatrix(t.cr, place.drawn());
        LeafContent::of(n).draw(t.cr);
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
            if (c->visible() && c->alpha() > 0) r = r.united(subtreeExtent(*c, device * placement(*c)));
        if (n.clipRect()) r = r.intersected(IntRect::around(device.mapRect(*n.clipRect())));
        return r;
    }

    SharedRasters& _shared;
    Renderer::Stats& _stats;
    // Rasters made by prepare() for leaves paintNode has not reached yet.
    std::unordered_map<const DisplayNode*, RasterRef> _prepared;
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
    // Written once now, so painting does not fault each page twice (see RasterJob).
    std::memset(cairo_image_surface_get_data(s), 0, std::size_t(cairo_image_surface_get_stride(s)) * h);
    cairo_surface_mark_dirty(s);
    return s;
}


}  // namespace

struct Renderer::Impl {
    cairo_surface_t* buffer = nullptr;
    int width = 0, height = 0;
    bool invalid = true;
    Color stageColor{1, 1, 1, 1};
    SharedRasters shared;
    BackgroundRasters background;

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
            if (stage.visible()) {
                painter.prepare(stage, view * stage.localMatrix(), r);
                painter.paintNode(stage, view * stage.localMatrix(), {cr, r});
            }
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
std::size_t Renderer::backgroundRasters() const { return _impl->background.running(); }
void Renderer::invalidate() { _impl->invalid = true; }
void Renderer::setStageColor(const Color& color) {
    _impl->stageColor = color;
    _impl->invalid = true;
}
const Color& Renderer::stageColor() const { return _impl->stageColor; }

std::vector<PixelRect> Renderer::render(Stage& stage, int width, int height) {
    _stats = {};
    if (width <= 0 || height <= 0) return {};
    // Render-time effects move with the frames the window draws, on its own clock.
    using Clock = std::chrono::steady_clock;
    stage.stepFrames(std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count());
    bool full = false;
    std::vector<Rect> damage = stage.takeDamage(full);
    if (!_impl->buffer || width != _impl->width || height != _impl->height) {
        // Rasters for the old size would stay on the leaves; only the new size's are kept.
        _impl->background.cancelAll();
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
    _impl->background.deliver(_impl->shared);
    if (rects.empty()) return {};
    _impl->paintStage(_impl->buffer, stage, rects, _stats);
    // What one click can show next is rasterised while the player looks at this.
    _impl->background.update(stage, stage.viewMatrix(width, height) * stage.localMatrix(), screen, RasterPool::shared());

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
    bool ok = writePngFile(s, file, error);
    cairo_surface_destroy(s);
    return ok;
}

cairo_surface_t* Renderer::renderNode(DisplayNode& node, const Rect& area, int width, int height, std::string* error) {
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
    painter.prepare(node, fit, {0, 0, width, height});
    painter.paintNode(node, fit, {cr, {0, 0, width, height}});
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

bool Renderer::writeNodePng(DisplayNode& node, const Rect& area, int width, int height,
                            const std::filesystem::path& file, std::string* error) {
    cairo_surface_t* s = renderNode(node, area, width, height, error);
    if (!s) return false;
    bool ok = writePngFile(s, file, error);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace runtime
