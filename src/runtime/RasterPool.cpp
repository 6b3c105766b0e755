/*
 * Runs tasks from one queue on a fixed set of threads, with frame batches ahead of background
 * work. runAll queues helpers that all drain the same Batch, drains it on the calling thread as
 * well, then waits for tasks still running elsewhere. The queue, its counters and the flags are
 * guarded by the pool's mutex, which workers release while running a task; a batch counts its
 * finished tasks under its own mutex.
 */
#include "runtime/RasterPool.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "runtime/RenderTuning.h"
#include "runtime/TextLayout.h"

namespace runtime {

namespace {
// A frame's tasks, taken in turn by whichever thread is free.
struct Batch {
    std::vector<RasterPool::Task> tasks;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;  // under doneMutex
    std::mutex doneMutex;
    std::condition_variable allDone;

    void drain() {
        // fetch_add hands each index to one thread only. A helper that starts after the last index
        // is taken gets one past the end and returns at once.
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            tasks[i]();
            std::lock_guard lock(doneMutex);
            if (++done == tasks.size()) allDone.notify_all();
        }
    }
};

}  // namespace

RasterPool::RasterPool(int workers) {
    // A thread may enter workLoop immediately; the mutex, queue and flags it uses are ready
    // because _threads is declared after them.
    for (int i = 0; i < workers; ++i) _threads.emplace_back([this] { workLoop(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
        _backgroundQueued = 0;
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void RasterPool::runAll(std::vector<Task> tasks) {
    // Shared with the helpers, since one may still be queued when this call returns.
    auto batch = std::make_shared<Batch>();
    batch->tasks = std::move(tasks);
    // The caller takes a share of the batch.
    std::size_t helpers = batch->tasks.empty() ? 0 : std::min(_threads.size(), batch->tasks.size() - 1);
    if (helpers > 0) {
        {
            std::lock_guard lock(_mutex);
            for (std::size_t i = 0; i < helpers; ++i) _queue.push_front([batch] { batch->drain(); });
        }
        _wake.notify_all();
    }
    batch->drain();
    std::unique_lock lock(batch->doneMutex);
    // A drained batch has every task taken, not necessarily finished, so the count decides. An
    // empty batch passes at once with 0 == 0.
    batch->allDone.wait(lock, [&] { return batch->done == batch->tasks.size(); });
}

void RasterPool::readyText() {
    {
        std::lock_guard lock(_mutex);
        _readyText = true;
    }
    _wake.notify_all();
}

void RasterPool::post(Task task) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(task));
        ++_backgroundQueued;
    }
    _wake.notify_one();
}

std::size_t RasterPool::backgroundPending() const {
    std::lock_guard lock(_mutex);
    return _backgroundQueued + _backgroundRunning;
}

void RasterPool::workLoop() {
    std::unique_lock lock(_mutex);
    bool textReady = false;
    for (;;) {
        // The per-thread textReady keeps a worker that has warmed up from waking again and again
        // on the pool's flag, which stays set.
        _wake.wait(lock, [&] { return _stopping || !_queue.empty() || (_readyText && !textReady); });
        if (_stopping) return;
        if (_queue.empty()) {
            // Idle and asked to: ready this thread's pango, never ahead of work waiting.
            lock.unlock();
            text::warmUp();
            textReady = true;
            lock.lock();
            continue;
        }
        // Helpers sit in front of every background task.
        bool background = _queue.size() <= _backgroundQueued;
        Task task = std::move(_queue.front());
        _queue.pop_front();
        // With 5 queued and 3 of them background, the front one is a helper; at 3 and 3 it is
        // background. Both counters change under one lock, so backgroundPending() never misses a
        // task between queued and running.
        if (background) {
            --_backgroundQueued;
            ++_backgroundRunning;
        }
        lock.unlock();
        task();
        lock.lock();
        if (background) --_backgroundRunning;
    }
}

RasterPool& RasterPool::shared() {
    static std::unique_ptr<RasterPool> pool;
    int want = renderTuning().rasterWorkers;
    // Eight hardware threads give 7 workers. An unknown count is reported as 0 and clamps to no
    // workers, leaving runAll to the caller.
    if (want < 0) want = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 7);
    if (!pool || pool->workers() != want) {
        // Joins the old threads before new ones start, and ends the life of references returned
        // earlier.
        pool.reset();
        pool = std::make_unique<RasterPool>(want);
    }
    return *pool;
}

}  // namespace runtime
