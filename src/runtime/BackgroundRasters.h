#pragma once
// BackgroundRasters: while the player looks at a screen, the parts of the
// tree that are hidden now but shown by one click (a room's other scenes, its
// zoom views, the items waiting in the strip: the hidden children of shown
// containers) are rasterised on the pool's workers at the window's current
// size, so that showing one finds its rasters ready.
//
// Rules of use (game thread only):
//  - update() after each frame starts work for what is hidden and has no
//    raster yet, and cancels work for what is no longer hidden (a scene left).
//  - deliver() before each frame hands finished rasters to their leaves: the
//    leaves' caches change, never the pixels a frame shows.
//  - The hidden parts' rasters, made or cached, stay within BUDGET_BYTES (the
//    first hidden children first), so a big room does not double the memory.
//  - Each piece of work is owned by the hidden node it was started for
//    (WorkOwner): freeing it (a room freed) cancels the work. cancelAll() on a
//    new window size.
#include <memory>
#include <optional>
#include <unordered_map>

#include "runtime/Geometry.h"
#include "runtime/RasterCache.h"

namespace runtime {

class DisplayNode;
class RasterPool;

class BackgroundRasters {
public:
    BackgroundRasters() = default;
    ~BackgroundRasters();
    BackgroundRasters(const BackgroundRasters&) = delete;
    BackgroundRasters& operator=(const BackgroundRasters&) = delete;

    void update(DisplayNode& root, const Matrix& device, const IntRect& screen, RasterPool& pool);
    // Returns how many rasters were handed over.
    int deliver(SharedRasters& shared);
    void cancelAll();
    // Rasters being made for leaves still waiting for them.
    std::size_t running() const;

    static constexpr std::size_t BUDGET_BYTES = 24u << 20;

private:
    struct Job;
    // By leaf; a job also holds its leaf weakly, so a freed leaf's address reused is no match.
    using Jobs = std::unordered_map<const DisplayNode*, std::shared_ptr<Job>>;
    // `bound`: what the ancestors' clip rectangles leave of the screen, as a frame places leaves.
    void visitHidden(DisplayNode& n, const Matrix& device, std::optional<IntRect> bound, DisplayNode& owner,
                     Jobs& keep, RasterPool& pool);
    void walkShown(DisplayNode& n, const Matrix& device, std::optional<IntRect> bound, Jobs& keep, RasterPool& pool);
    IntRect _screen;
    std::size_t _bytes = 0;  // of the hidden parts' rasters, counted by update()
    Jobs _jobs;
};

}  // namespace runtime
