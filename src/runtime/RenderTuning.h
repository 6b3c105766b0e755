#pragma once
// Switches of the renderer's speed-ups, for the tests that prove each one
// paints the same pixels as without it, and for benchmarks before and after.
// The game never changes them. Set them only while no render runs.
namespace runtime {

struct RenderTuning {
    // An opacity group inside a picture gets a surface the size of what it holds.
    bool contentSizedGroups = true;
    // Rasters are made by this many threads besides the caller (0: none, -1: one per core, at most 7).
    int rasterWorkers = -1;
};

RenderTuning& renderTuning();

}  // namespace runtime
