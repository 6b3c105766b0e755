#pragma once
// RasterPool: worker threads that rasterise leaves for the renderer.
//
// Rules of use:
//  - runAll() is for a frame: the calling thread works through the batch too,
//    and the batch goes before any background task, so a frame never waits
//    behind work for later. It returns when every task of the batch has run.
//  - post() queues a background task; it runs on a worker some time later, or
//    never if the pool is freed first (a task must own or share what it uses).
//  - Tasks only draw into surfaces of their own: no display node. Text goes
//    through the worker's own pango context. readyText() has each worker
//    ready it (and the art's fonts) when it is next idle: a window does, once
//    its first frame is up; a one-off render does not wait for it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

class RasterPool {
public:
    using Task = std::function<void()>;

    explicit RasterPool(int workers);
    ~RasterPool();  // drops queued background tasks, waits for running ones
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    int workers() const { return static_cast<int>(_threads.size()); }
    void runAll(std::vector<Task> tasks);
    void post(Task task);
    void readyText();
    // Background tasks queued or running.
    std::size_t backgroundPending() const;

    // The pool of the run, with the worker count renderTuning() asks for
    // (remade when that changes). Game thread only.
    static RasterPool& shared();

private:
    void workLoop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Task> _queue;  // batch helpers at the front, background tasks at the back
    std::size_t _backgroundQueued = 0, _backgroundRunning = 0;
    bool _stopping = false;
    bool _readyText = false;
    std::vector<std::thread> _threads;
};

}  // namespace runtime
