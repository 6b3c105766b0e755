#pragma once
// Work handed to the game thread from elsewhere (audio callback, decoder and
// download threads). post() is thread-safe; drain() runs on the game thread.
#include <functional>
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
    // Runs what was posted before the call; returns how many ran.
    std::size_t drain() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(_mutex);
            tasks.swap(_tasks);
        }
        for (auto& t : tasks) t();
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
