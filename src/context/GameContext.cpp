/*
 * Contexts form a stack: the constructor remembers the current one and takes its place, and the
 * destructor puts it back after cancelling the context's own deferred work and freeing the module
 * states, newest first.
 */
#include "context/GameContext.h"

#include <stdexcept>

#include "platform/Services.h"

namespace game {

GameContext::GameContext() : _previous(_current) { _current = this; }

GameContext::~GameContext() {
    cancelOwnedWork();  // before the states the work may refer to go
    while (!_states.empty()) _states.pop_back();
    // Comes last, so that a state's destructor can still reach this context through current().
    if (_current == this) _current = _previous;
}

GameContext& GameContext::current() {
    if (!_current) throw std::logic_error("no game context: the application (or the test) builds one first");
    return *_current;
}

Shell& GameContext::shell() const {
    if (!_shell) throw std::logic_error("no application shell in this game context");
    return *_shell;
}

bool GameContext::after(runtime::WorkOwner& owner, double ms, std::function<void()> fn) {
    platform::TimerQueue* timers = platform::services().timers;
    if (!timers) {
        platform::log("timer: no timer queue on this host, a deferred step is dropped");
        return false;
    }
    // The cancel function is built before setTimeout has returned an id, so both share this box,
    // filled on the next line.
    auto id = std::make_shared<platform::TimerQueue::TimerId>(0);
    *id = timers->setTimeout(ms, owner.owned(std::move(fn), [timers, id] { timers->cancel(*id); }));
    return true;
}

}  // namespace game
