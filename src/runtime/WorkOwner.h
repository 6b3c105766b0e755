#pragma once
// runtime::WorkOwner: something that deferred work (a timer, the end of a
// sound) is started on behalf of. The work is handed out wrapped by owned();
// when the owner is freed first, every wrapper it handed out is spent (it does
// nothing when called) and the work's cancel step runs (a timer leaves its
// queue). So a handler never has to guard its own callbacks against the room
// or widget that started them being gone.
//
// Rules of use:
//  - Single-threaded: wrappers are called and owners freed on the game thread.
//  - A wrapper runs its work at most once; pendingWork() counts what has neither
//    run nor been cancelled.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace runtime {

class WorkOwner {
public:
    WorkOwner() = default;
    WorkOwner(const WorkOwner&) = delete;
    WorkOwner& operator=(const WorkOwner&) = delete;
    virtual ~WorkOwner() { cancelOwnedWork(); }

    // Wraps `work` so that it runs only while this owner lives. `cancel` runs
    // instead when the owner is freed before the work has run.
    std::function<void()> owned(std::function<void()> work, std::function<void()> cancel = {}) {
        auto slot = std::make_shared<std::function<void()>>(std::move(work));
        uint64_t id = _nextWork++;
        _pending[id] = [slot, cancel = std::move(cancel)] {
            *slot = nullptr;
            if (cancel) cancel();
        };
        return [this, slot, id] {
            if (!*slot) return;  // already ran, or the owner is gone
            auto work = std::move(*slot);
            *slot = nullptr;
            _pending.erase(id);
            work();
        };
    }

    std::size_t pendingWork() const { return _pending.size(); }

protected:
    // Cancels everything still pending (the destructor does it too).
    void cancelOwnedWork() {
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& [id, cancel] : pending) cancel();
    }

private:
    std::map<uint64_t, std::function<void()>> _pending;
    uint64_t _nextWork = 1;
};

}  // namespace runtime
