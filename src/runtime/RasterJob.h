#pragma once
// RasterJob: one leaf rasterised at one placement, possibly by several
// threads: a big raster is cut into bands of rows, each drawn through a cairo
// surface of its own over the band's rows of the one pixel buffer. Every band
// draws the whole content, cut to its rows.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/LeafContent.h"
#include "runtime/RasterCache.h"

namespace runtime {

class RasterJob {
public:
    using Task = std::function<void()>;

    RasterJob(LeafContent content, const Matrix& placement, const IntRect& rect);
    // False when cairo could not make the surface (too large, no memory).
    bool ok() const;
    // The tasks that draw the raster, for any thread: one per band of
    // BAND_ROWS rows when the raster is big.
    void addTasks(std::vector<Task>& tasks) const;
    // The finished raster, once every task has run (null if !ok()).
    RasterRef finish();

    // Builds the raster on this thread alone.
    static RasterRef buildNow(LeafContent content, const Matrix& placement, const IntRect& rect);

    // Rasters smaller than this are drawn in one piece.
    static constexpr long BAND_MIN_PIXELS = 256L * 1024;
    static constexpr int BAND_ROWS = 64;

private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace runtime
