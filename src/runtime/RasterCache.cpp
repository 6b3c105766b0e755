/*
 * Turns a leaf's extent and device matrix into a pixel rectangle and cache key, and keeps the
 * rasters made for such keys. placeLeaf splits the matrix into whole pixels and a quantised rest,
 * maps the measured extent through that rest, and returns a LeafPlace whose key serves both
 * LeafCache and SharedRasters. A LeafCache owns its rasters through shared pointers, while
 * SharedRasters holds weak ones, so an entry there is of use only while something else keeps the
 * raster alive. The subtree walks at the end visit existing caches and create none.
 */
#include "runtime/RasterCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "runtime/DisplayNode.h"
#include "runtime/LeafContent.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

namespace runtime {

IntRect IntRect::intersected(const IntRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

IntRect IntRect::united(const IntRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

// Rounds outwards, so x from 1.2 to 3.1 becomes 1 to 4, three pixels wide. Empty or non-finite
// input gives an empty rectangle, as does one clamped down to nothing.
IntRect IntRect::around(const Rect& r) {
    if (r.empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h))
        return {};
    // Clamp far beyond any surface, so huge or far-off nodes cannot overflow int.
    constexpr double LIMIT = 1 << 28;
    double l = std::clamp(std::floor(r.x), -LIMIT, LIMIT), t = std::clamp(std::floor(r.y), -LIMIT, LIMIT);
    double rr = std::clamp(std::ceil(r.right()), -LIMIT, LIMIT), b = std::clamp(std::ceil(r.bottom()), -LIMIT, LIMIT);
    if (rr <= l || b <= t) return {};
    return {int(l), int(t), int(rr - l), int(b - t)};
}

DevicePlacement DevicePlacement::of(const Matrix& m) {
    DevicePlacement p;
    auto split = [](double v, int& whole, int& steps) {
        if (!std::isfinite(v)) v = 0;
        v = std::clamp(v, -double(1 << 28), double(1 << 28));
        double f = std::floor(v);
        int q = int(std::floor((v - f) * SUBPIXEL_STEPS + 0.5));
        whole = int(f);
        if (q >= SUBPIXEL_STEPS) {
            ++whole;
            q = 0;
        }
        steps = q;
    };
    split(m.tx, p.ix, p.qx);
    split(m.ty, p.iy, p.qy);
    p.raster = {m.a, m.b, m.c, m.d, double(p.qx) / SUBPIXEL_STEPS, double(p.qy) / SUBPIXEL_STEPS};
    return p;
}

// The raster test comes first because an unused entry holds a default key, which must not count as
// a hit.
RasterRef LeafCache::find(const RasterKey& key) const {
    for (const auto& e : entries)
        if (e.raster && e.key == key) return e.raster;
    return nullptr;
}

void LeafCache::store(const RasterKey& key, RasterRef raster) {
    // Replace the older of the two entries, or a raster cut to a clip when this
    // one is too: such a raster is for one place, and the leaf has moved on.
    int slot = entries[newest].raster ? 1 - newest : newest;
    // Since a windowed raster replaces a windowed one, at most one of the two entries is windowed,
    // and a leaf sliding under a clip cannot push out its complete raster.
    if (!key.window.empty())
        for (int i = 0; i < 2; ++i)
            if (!entries[i].key.window.empty()) slot = i;
    entries[slot] = {key, std::move(raster)};
    newest = slot;
}

void LeafCache::dropRasters() {
    for (auto& e : entries) e = {};
    newest = 0;
}

// The slot is filled through a const node, so drawing code can call this on a tree it does not
// otherwise change. The cast relies on nothing but a LeafCache being put in the slot.
LeafCache& leafCacheOf(const DisplayNode& n) {
    auto& slot = n.renderCache();
    if (!slot) slot = std::make_shared<LeafCache>();
    return *static_cast<LeafCache*>(slot.get());
}

// Text runs are measured by pango, because the picture's own bounds only estimate them.
Rect leafExtent(const DisplayNode& n, LeafCache& lc) {
    if (lc.localExtent) return *lc.localExtent;
    Rect r = n.contentBounds();
    if (auto* tf = dynamic_cast<const TextField*>(&n); tf && tf->text().empty()) r = {};
    // Measured runs are only added to the estimated bounds, never used to shrink them. Each is
    // measured in its own coordinates, hence the mapping through the op's transform before the
    // union.
    if (auto* shape = dynamic_cast<const Shape*>(&n); shape && shape->drawing()) {
        for (const auto& op : shape->drawing()->ops)
            if (op.kind == DrawOp::Kind::Text) r = r.united(op.transform.mapRect(text::measureRun(op.text)));
    }
    lc.localExtent = r;
    return r;
}

std::optional<LeafPlace> placeLeaf(const DisplayNode& n, const Matrix& device, const IntRect& clip,
                                   const std::optional<IntRect>& bound) {
    LeafCache& lc = leafCacheOf(n);
    Rect ext = leafExtent(n, lc);
    if (ext.empty()) return std::nullopt;
    DevicePlacement place = DevicePlacement::of(device);
    if (!place.raster.invertible()) return std::nullopt;
    // Computed without the whole-pixel part, so a move by whole pixels leaves this rectangle and
    // the key unchanged.
    IntRect local = IntRect::around(place.raster.mapRect(ext)).grown(AA_MARGIN);
    IntRect dev = local.translated(place.ix, place.iy);
    IntRect window;
    // True when some part of the leaf lies outside the bound. The window is stored relative to the
    // whole-pixel translation, as the raster's rectangle is: a leaf at ix = -100 cut to start at
    // device x = -1 gets a window starting at 99. Moving it to ix = -101 makes that 100, and so a
    // different key.
    if (bound && dev.intersected(*bound) != dev) {
        // A margin past the clip, so that no pixel the clip shows lies on the raster's edge.
        dev = dev.intersected(bound->grown(AA_MARGIN));
        if (dev.empty()) return std::nullopt;
        local = window = dev.translated(-place.ix, -place.iy);
    }
    // The clip only decides whether the leaf is needed now; it does not trim the raster, which
    // would otherwise depend on the area being repainted.
    if (!dev.intersects(clip)) return std::nullopt;
    const Shape* shape = dynamic_cast<const Shape*>(&n);
    return LeafPlace{&lc, place, local, dev, RasterKey::of(n.contentVersion(), place, window),
                     shape ? shape->drawing() : nullptr};
}

// An absent bound means no limit, whereas an empty one means nothing can show. The two must stay
// distinct: placeLeaf draws the whole leaf for the first and gives up on the second.
std::optional<IntRect> clippedBound(const DisplayNode& n, const Matrix& device, const std::optional<IntRect>& bound) {
    if (!n.clipRect()) return bound;
    IntRect c = IntRect::around(device.mapRect(*n.clipRect()));
    return bound ? bound->intersected(c) : c;
}

namespace {
// Calls fn on the LeafCache of every leaf in the subtree that has one.
template <typename Fn>
void forEachLeafCache(const DisplayNode& n, Fn&& fn) {
    if (!n.isContainer() && n.renderCache()) fn(*static_cast<LeafCache*>(n.renderCache().get()));
    for (const auto& c : n.children()) forEachLeafCache(*c, fn);
}
}  // namespace

void dropRasters(const DisplayNode& root) {
    forEachLeafCache(root, [](LeafCache& lc) { lc.dropRasters(); });
}

RasterUse rasterUse(const DisplayNode& root) {
    std::unordered_set<const Raster*> seen;
    RasterUse use;
    forEachLeafCache(root, [&](LeafCache& lc) {
        for (const auto& e : lc.entries) {
            // Shapes sharing a raster hold the same pointer, so a failed insert means its bytes
            // are already counted.
            if (!e.raster || !seen.insert(e.raster.get()).second) continue;
            ++use.rasters;
            use.bytes += std::size_t(cairo_image_surface_get_stride(e.raster->surface)) *
                         std::size_t(cairo_image_surface_get_height(e.raster->surface));
        }
    });
    return use;
}

// Several entries can sit under one address, for different placements or for a drawing that has
// since been freed. Comparing the locked pointer rejects the latter, and an entry whose raster is
// gone is passed over so that a later live one can still match.
RasterRef SharedRasters::find(const DrawingRef& drawing, const RasterKey& key) {
    auto [lo, hi] = _map.equal_range(drawing.get());
    for (auto it = lo; it != hi; ++it) {
        if (it->second.drawing.lock() != drawing || !it->second.key.samePlacement(key)) continue;
        if (auto r = it->second.raster.lock()) return r;
    }
    return nullptr;
}

void SharedRasters::store(const DrawingRef& drawing, const RasterKey& key, const RasterRef& raster) {
    if (_map.size() >= _sweepAt) sweep();
    _map.emplace(drawing.get(), Entry{drawing, key, raster});
}

// Erases entries with either side expired, then sets the next threshold to twice the survivors:
// 300 left means the next sweep at 600, 50 left means 256. The doubling keeps a large live map
// from being scanned on every store.
void SharedRasters::sweep() {
    for (auto it = _map.begin(); it != _map.end();) {
        if (it->second.raster.expired() || it->second.drawing.expired()) it = _map.erase(it);
        else ++it;
    }
    _sweepAt = std::max<std::size_t>(256, _map.size() * 2);
}

}  // namespace runtime
