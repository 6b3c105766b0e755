#pragma once
// Stops the worker threads that post to one game-thread queue (downloads, the
// picture decoder, the audio device) on every way out of the scope that owns
// the queue, a return or an exception: no worker may post to a queue that is
// gone, and the game comes down while the devices it uses still exist.
//
// Rules of use:
//  - Declare it after the queue and after whatever its steps take down, so
//    that it runs before they are destroyed.
//  - add() the steps in the order things were set up: they run last added
//    first. Each runs on its own: one that throws is logged and the others
//    still run. Then the picture decoder's thread is stopped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class WorkerShutdown {
public:
    WorkerShutdown() = default;
    ~WorkerShutdown();
    WorkerShutdown(const WorkerShutdown&) = delete;
    WorkerShutdown& operator=(const WorkerShutdown&) = delete;

    // `what` names the step in the log if it fails.
    void add(std::string what, std::function<void()> step) { _steps.emplace_back(std::move(what), std::move(step)); }

private:
    std::vector<std::pair<std::string, std::function<void()>>> _steps;
};

}  // namespace platform
