#pragma once
// Renderer: draws the display tree with cairo into an image surface of the
// window's real pixel size (or a PNG for tests and tools).
//
// Rules of use:
//  - One Renderer per output surface. render() keeps its own back buffer and
//    repaints only the stage's damaged area (Stage::takeDamage); a call with no
//    damage costs nothing and returns no rectangles.
//  - Each plain picture (Shape, TextField, Bitmap) is rasterised once per
//    device transform (scale and rotation) and cached on the node
//    (DisplayNode::renderCache); moving a node reuses its raster. A new
//    output size drops the stage's rasters, so only the current size's stay.
//  - After a frame, the hidden children of shown containers (the scenes and
//    views one click away) are rasterised on worker threads, ready for when
//    they are shown (BackgroundRasters.h); that changes no pixel of a frame.
//  - Colour transforms and colour matrices apply to the whole subtree of the
//    node that carries them, on unpremultiplied colour, clamped to 0..255.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Drawing.h"
#include "runtime/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

class Stage;
class DisplayNode;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Brings the back buffer (width x height pixels, ARGB32) up to date with
    // the stage, scaled by the stage's scale mode; letterbox bars are black.
    // Returns the pixel rectangles that changed (for presenting to a window).
    std::vector<PixelRect> render(Stage& stage, int width, int height);
    // The back buffer (owned by the renderer; valid until the next render with another size).
    cairo_surface_t* surface() const;
    // Forgets the back buffer contents: the next render repaints everything.
    void invalidate();
    // Colour of the stage area behind the display tree (white unless set);
    // the letterbox bars around it are always black.
    void setStageColor(const Color& color);
    const Color& stageColor() const;

    // Renders the stage once into a PNG of width x height pixels. On failure
    // returns false and says why in `error` (a size past cairo's, no memory,
    // the file cannot be written).
    static bool writePng(Stage& stage, int width, int height, const std::filesystem::path& file,
                         std::string* error = nullptr);
    // Renders one node alone (its own coordinates, origin at the top left),
    // scaled to fit width x height with showAll, on a transparent background.
    // An empty area is refused too.
    // The same into a new ARGB32 surface the caller destroys; null (and why) on failure.
    static cairo_surface_t* renderNode(DisplayNode& node, const Rect& area, int width, int height,
                                       std::string* error = nullptr);
    static bool writeNodePng(DisplayNode& node, const Rect& area, int width, int height,
                             const std::filesystem::path& file, std::string* error = nullptr);

    // Rasters being made in the background for hidden parts of the stage (see BackgroundRasters.h).
    std::size_t backgroundRasters() const;

    // Statistics of the last render(), for benchmarks and tests.
    struct Stats {
        int rastersBuilt = 0;   // cache misses
        int rastersReused = 0;  // cache hits
        long pixelsPainted = 0;
    };
    const Stats& lastStats() const { return _stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Stats _stats;
};

}  // namespace runtime
