#pragma once
// Work handed to the game thread from elsewhere (audio callback, decoder and
// download threads). post() is thread-safe; drain() runs on the game thread.
#include <cstddef>
#include <functional>
#include <iterator>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::function<void()> wake;
        {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(fn));
            wake = _wake;
        }
        if (wake) wake();
    }
    // Runs what was posted before the call; returns how many ran. A task that
    // throws is gone, the ones after it stay queued, in order, and the
    // exception goes on to the caller.
    std::size_t drain() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(_mutex);
            tasks.swap(_tasks);
        }
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            try {
                auto task = std::move(tasks[i]);  // destroyed here, on the game thread, whatever happens
                task();
            } catch (...) {
                std::lock_guard lock(_mutex);
                _tasks.insert(_tasks.begin(), std::make_move_iterator(tasks.begin() + std::ptrdiff_t(i) + 1),
                              std::make_move_iterator(tasks.end()));
                throw;
            }
        }
        return tasks.size();
    }
    bool empty() const {
        std::lock_guard lock(_mutex);
        return _tasks.empty();
    }
    // Called (from any thread) after each post, e.g. to push an SDL event.
    void setWake(std::function<void()> wake) {
        std::lock_guard lock(_mutex);
        _wake = std::move(wake);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
    std::function<void()> _wake;
};

}  // namespace platform
