/*
 * Keeps one-shot callbacks in a map sorted by due time and id, so the first entry is the next to
 * fire. advanceTo() repeats fireNext() until nothing is due, and neither moves the clock back.
 */
#include "platform/TimerQueue.h"

#include <algorithm>

namespace platform {

TimerQueue::TimerId TimerQueue::setTimeout(double ms, std::function<void()> fn) {
    TimerId id = _nextId++;
    // A negative delay counts as 0: with _now at 100, -5 is due at 100.
    _timers.emplace(std::make_pair(_now + std::max(0.0, ms), id), std::move(fn));
    return id;
}

void TimerQueue::cancel(TimerId id) {
    // The map is ordered by due time first, so finding an id takes a scan. An id that has already
    // fired changes nothing.
    for (auto it = _timers.begin(); it != _timers.end(); ++it) {
        if (it->first.second == id) {
            _timers.erase(it);
            return;
        }
    }
}

std::optional<double> TimerQueue::nextDueMs() const {
    if (_timers.empty()) return std::nullopt;
    return _timers.begin()->first.first;
}

bool TimerQueue::fireNext(double t) {
    if (_timers.empty() || _timers.begin()->first.first > t) return false;
    auto it = _timers.begin();
    _now = std::max(_now, it->first.first);
    auto fn = std::move(it->second);
    _timers.erase(it);  // before it runs: a timer that throws has still fired
    if (fn) fn();
    return true;
}

void TimerQueue::advanceTo(double t) {
    while (fireNext(t)) {
    }
    _now = std::max(_now, t);
}

}  // namespace platform
