/*
 * Rasterises hidden leaves ahead of time on the pool's workers and puts the results in the leaves'
 * caches. update() walks the tree, builds a new job map from running jobs still wanted and jobs it
 * starts, and cancels those whose leaf is no longer wanted. Each posted band counts down its job's
 * bandsLeft, and deliver() collects the job once that reads 0. The map, _screen and _bytes belong
 * to the game thread; a worker reaches a job only through the shared pointer in its task, which
 * keeps the raster alive after the map has dropped it.
 */
#include "runtime/BackgroundRasters.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

#include "runtime/DisplayNode.h"
#include "runtime/RasterJob.h"
#include "runtime/RasterPool.h"

namespace runtime {

// A leaf's raster on its way: its bands run on the workers; the game thread
// takes it once none is left.
struct BackgroundRasters::Job {
    std::weak_ptr<DisplayNode> leaf;
    RasterKey key;
    DrawingRef drawing;
    RasterJob raster;
    std::atomic<int> bandsLeft{0};
    std::atomic<bool> cancelled{false};
    std::function<void()> release;  // ends the owner's hold on this work (WorkOwner::owned)

    Job(std::weak_ptr<DisplayNode> l, const LeafPlace& p, LeafContent content)
        : leaf(std::move(l)), key(p.key), drawing(p.drawing), raster(std::move(content), p.place.raster, p.local) {}
    // The acquire load pairs with the release decrement in each task: reading 0 here makes the
    // bands' writes visible to this thread before deliver() calls finish().
    bool finished() const { return bandsLeft.load(std::memory_order_acquire) == 0; }
    void cancel() {
        cancelled = true;
        // Emptied before it is called, so a second cancel() cannot end the same hold twice.
        if (release) std::exchange(release, nullptr)();
    }
};

BackgroundRasters::~BackgroundRasters() { cancelAll(); }

void BackgroundRasters::cancelAll() {
    for (auto& [leaf, job] : _jobs) job->cancel();
    _jobs.clear();
}

std::size_t BackgroundRasters::running() const {
    return std::count_if(_jobs.begin(), _jobs.end(),
                         [](const auto& entry) { return !entry.second->cancelled && !entry.second->finished(); });
}

int BackgroundRasters::deliver(SharedRasters& shared) {
    int handed = 0;
    std::erase_if(_jobs, [&](const auto& entry) {
        const std::shared_ptr<Job>& job = entry.second;
        if (job->cancelled) return true;
        if (!job->finished()) return false;
        auto leaf = job->leaf.lock();
        RasterRef raster = job->raster.finish();
        // The leaf may have changed since the work started: then the raster is of no use.
        if (leaf && raster && leaf->contentVersion() == job->key.version) {
            leafCacheOf(*leaf).store(job->key, raster);
            if (job->drawing) shared.store(job->drawing, job->key, raster);
            ++handed;
        }
        job->cancel();  // done: the owner no longer holds it
        return true;
    });
    return handed;
}

void BackgroundRasters::update(DisplayNode& root, const Matrix& device, const IntRect& screen, RasterPool& pool) {
    if (pool.workers() == 0) return;
    // The walk reads _screen through visitHidden(), so jobs for the old rectangle go first and the
    // new one is set before walking.
    if (screen != _screen) cancelAll();
    _screen = screen;
    Jobs keep;
    _bytes = 0;
    if (root.visible()) walkShown(root, device, std::nullopt, keep, pool);
    // What is not wanted any more (shown now, or gone) is cancelled.
    for (auto& [leaf, job] : _jobs)
        if (!keep.count(leaf)) job->cancel();
    _jobs = std::move(keep);
}

// Starts nothing for shown nodes; the first hidden node on a path becomes the owner of all work
// found beneath it.
void BackgroundRasters::walkShown(DisplayNode& n, const Matrix& device, std::optional<IntRect> bound, Jobs& keep,
                                  RasterPool& pool) {
    bound = clippedBound(n, device, bound);
    for (const auto& c : n.children()) {
        Matrix m = device * c->localMatrix();
        if (c->visible()) walkShown(*c, m, bound, keep, pool);
        else visitHidden(*c, m, bound, *c, keep, pool);
    }
}

void BackgroundRasters::visitHidden(DisplayNode& n, const Matrix& device, std::optional<IntRect> bound,
                                    DisplayNode& owner, Jobs& keep, RasterPool& pool) {
    if (n.alpha() <= 0) return;
    bound = clippedBound(n, device, bound);
    if (!n.isContainer()) {
        auto p = placeLeaf(n, device, _screen, bound);
        if (!p) return;
        // Four bytes a pixel: a 1920x1080 leaf takes 8,294,400 bytes, so three fit in BUDGET_BYTES
        // (25,165,824) and a fourth does not.
        std::size_t bytes = std::size_t(p->local.area()) * 4;
        if (p->cache->find(p->key)) {
            _bytes += bytes;
            return;
        }
        // Only this leaf is passed over; the walk goes on, and a smaller leaf further on may still
        // fit.
        if (_bytes + bytes > BUDGET_BYTES) return;
        _bytes += bytes;
        if (auto it = _jobs.find(&n); it != _jobs.end() && it->second->key == p->key && !it->second->cancelled &&
                                       it->second->leaf.lock().get() == &n) {
            keep.insert(*it);
            return;
        }
        auto job = std::make_shared<Job>(n.weak_from_this(), *p, LeafContent::of(n));
        if (!job->raster.ok()) return;
        std::vector<RasterPool::Task> bands;
        job->raster.addTasks(bands);
        // Must be set before the first post; set later, it could overwrite decrements already
        // made.
        job->bandsLeft = int(bands.size());
        // Weak, so the callback given to the owner does not itself keep the job and its raster
        // alive.
        std::weak_ptr<Job> weak = job;
        job->release = owner.owned([] {}, [weak] {
            if (auto j = weak.lock()) j->cancelled = true;
        });
        for (auto& band : bands)
            pool.post([job, band = std::move(band)] {
                // A cancelled band skips its work but still counts down. Relaxed is enough: the
                // flag guards no data, and seeing it late costs one needless band.
                if (!job->cancelled.load(std::memory_order_relaxed)) band();
                job->bandsLeft.fetch_sub(1, std::memory_order_release);
            });
        keep[&n] = std::move(job);
        return;
    }
    for (const auto& c : n.children())
        if (c->visible()) visitHidden(*c, device * c->localMatrix(), bound, owner, keep, pool);
}

}  // namespace runtime
