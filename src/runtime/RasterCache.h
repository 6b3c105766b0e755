#pragma once
// The renderer's cache of rasterised leaves (Shape, TextField, Bitmap).
//
// A leaf is rasterised for one device transform and blitted at whole-pixel
// offsets. The key is the leaf's content version, the linear part (scale,
// rotation, skew) of its device matrix, and the fractional part of its device
// translation quantised to quarter pixels. The raster is drawn with that
// quantised translation, so a leaf lands within 1/8 px of its exact place and a
// move by whole pixels (any move by whole stage units at an integer scale)
// reuses the raster. Cached and uncached drawing go through the same
// quantisation, so every path paints the same pixels.
//
// The slot on the node (DisplayNode::renderCache) holds a LeafCache with the
// two most recent rasters, so a window and a screenshot of another size do not
// evict each other. When the window's size changes, its renderer drops the
// rasters of every leaf on the stage (dropRasters): rasters of sizes the window
// no longer has would only pile up. Shapes that share one Drawing also share
// rasters through SharedRasters.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/Drawing.h"

namespace runtime {

// Integer pixel rectangle.
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long area() const { return empty() ? 0 : long(w) * h; }
    bool intersects(const IntRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    IntRect intersected(const IntRect& o) const;
    IntRect united(const IntRect& o) const;
    IntRect grown(int m) const { return empty() ? *this : IntRect{x - m, y - m, w + 2 * m, h + 2 * m}; }
    IntRect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    // The smallest pixel rectangle holding r.
    static IntRect around(const Rect& r);
    bool operator==(const IntRect&) const = default;
};

// Quarter-pixel steps of the fractional device translation.
inline constexpr int SUBPIXEL_STEPS = 4;

// A device matrix split into a whole-pixel translation and the rest.
struct DevicePlacement {
    int ix = 0, iy = 0;     // whole-pixel translation
    int qx = 0, qy = 0;     // fractional translation in 1/SUBPIXEL_STEPS px
    Matrix raster;          // the matrix a raster is drawn with: linear part + quantised fraction
    static DevicePlacement of(const Matrix& device);
    // The matrix actually drawn with (quantised), in device space.
    Matrix drawn() const { return Matrix::translation(ix, iy) * raster; }
};

struct RasterKey {
    uint64_t version = 0;
    double a = 1, b = 0, c = 0, d = 1;
    int qx = 0, qy = 0;
    // The part of the leaf rasterised, when it reaches past a clip (see placeLeaf); else empty.
    IntRect window;
    static RasterKey of(uint64_t version, const DevicePlacement& p, const IntRect& window = {}) {
        return {version, p.raster.a, p.raster.b, p.raster.c, p.raster.d, p.qx, p.qy, window};
    }
    // Same picture placement ignoring the node's version (for rasters shared by Drawing).
    bool samePlacement(const RasterKey& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && qx == o.qx && qy == o.qy && window == o.window;
    }
    bool operator==(const RasterKey&) const = default;
};

// One rasterised leaf: premultiplied ARGB32 pixels and where they sit relative
// to the whole-pixel translation of the leaf.
struct Raster {
    cairo_surface_t* surface = nullptr;
    IntRect rect;
    Raster(cairo_surface_t* s, IntRect r) : surface(s), rect(r) {}
    ~Raster() {
        if (surface) cairo_surface_destroy(surface);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
};
using RasterRef = std::shared_ptr<Raster>;

// What the renderer keeps in a leaf's renderCache slot. The slot is cleared
// whenever the leaf's content changes.
struct LeafCache {
    struct Entry {
        RasterKey key;
        RasterRef raster;
    };
    Entry entries[2];
    int newest = 0;
    std::optional<Rect> localExtent;  // drawn extent in local coordinates, text measured by pango

    RasterRef find(const RasterKey& key) const;
    void store(const RasterKey& key, RasterRef raster);
    void dropRasters();  // keeps the measured extent, which does not depend on the device
};

class DisplayNode;

// The renderer's slot on a leaf, made on first use.
LeafCache& leafCacheOf(const DisplayNode& n);
// What a leaf draws, in its own coordinates (text measured by pango: game thread).
Rect leafExtent(const DisplayNode& n, LeafCache& lc);

// Where a leaf's raster goes on the device.
struct LeafPlace {
    LeafCache* cache;
    DevicePlacement place;
    IntRect local;  // raster rectangle relative to the whole-pixel translation
    IntRect dev;
    RasterKey key;
    DrawingRef drawing;  // shared between shapes of one asset
};
// The leaf's place with `device` as its full transform, if it draws anything inside `clip`.
// `bound` is what its ancestors' clip rectangles leave of the device (none: no
// such clip). A leaf inside it keeps a raster of all it draws, which a move by
// whole pixels reuses. A leaf reaching past it (a scene's backdrop drawn wider
// than the room) is rasterised only within it, and that raster is for that
// very place: the window is part of the key.
std::optional<LeafPlace> placeLeaf(const DisplayNode& n, const Matrix& device, const IntRect& clip,
                                   const std::optional<IntRect>& bound = std::nullopt);
// The bound for n's content: `bound` cut by n's own clip rectangle, if it has one.
std::optional<IntRect> clippedBound(const DisplayNode& n, const Matrix& device, const std::optional<IntRect>& bound);

// Forgets the cached rasters of every leaf in the subtree.
void dropRasters(const DisplayNode& root);

// The rasters cached on the leaves of a subtree (each shared raster once), and their pixel bytes.
struct RasterUse {
    std::size_t rasters = 0;
    std::size_t bytes = 0;
};
RasterUse rasterUse(const DisplayNode& root);

// Rasters of shapes drawing the same Drawing with the same placement.
class SharedRasters {
public:
    RasterRef find(const DrawingRef& drawing, const RasterKey& key);
    void store(const DrawingRef& drawing, const RasterKey& key, const RasterRef& raster);

private:
    struct Entry {
        std::weak_ptr<const Drawing> drawing;  // guards against a recycled address
        RasterKey key;
        std::weak_ptr<Raster> raster;
    };
    void sweep();
    std::unordered_multimap<const Drawing*, Entry> _map;
    std::size_t _sweepAt = 256;
};

}  // namespace runtime
