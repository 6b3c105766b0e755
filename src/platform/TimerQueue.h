#pragma once
// One-shot timers in milliseconds on a clock that the owner moves forward:
// the window's main loop moves it with real time, the scenario runner with its
// virtual clock. Timers fire in order of due time (ties in order of creation).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace platform {

class TimerQueue {
public:
    using TimerId = uint64_t;

    double nowMs() const { return _now; }
    // Runs fn once, `ms` milliseconds from now (0 or less: at the next advance).
    TimerId setTimeout(double ms, std::function<void()> fn);
    void cancel(TimerId id);
    bool pending() const { return !_timers.empty(); }
    std::size_t pendingCount() const { return _timers.size(); }
    std::optional<double> nextDueMs() const;

    // Moves the clock to `t`, firing every timer due by then in order; a timer
    // set by a firing timer fires in the same call if it is due by `t`.
    void advanceTo(double t);
    void advanceBy(double ms) { advanceTo(_now + ms); }
    // Fires only the first timer due by `t`, moving the clock to its due time;
    // false when none is due. The window's loop fires timers one at a time so
    // that a fault in one is caught and the next still fires.
    bool fireNext(double t);

private:
    double _now = 0;
    uint64_t _nextId = 1;
    // (due, id) keeps the firing order stable for equal due times.
    std::map<std::pair<double, TimerId>, std::function<void()>> _timers;
};

}  // namespace platform
