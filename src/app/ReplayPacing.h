#pragma once
// ReplayPacing: the replay's controls and tempo, apart from any display: the
// speed (1x, 2x, 4x), pause, and step (run to the next caption, then pause),
// and how the pointer glides. Speed shortens the replay's own pauses and the
// pointer's glide; a `wait` or `settle` of the walkthrough always takes the
// game time it names, since the level needs that time to move on.
#include "runtime/Geometry.h"

namespace app {

class ReplayPacing {
public:
    static constexpr double GLIDE_MS = 400;
    static constexpr double GAP_MS = 350;  // between one action and the next
    static constexpr int MAX_SPEED = 4;

    int speed() const { return _speed; }
    // 1x -> 2x -> 4x -> 1x.
    void faster() { _speed = _speed >= MAX_SPEED ? 1 : _speed * 2; }

    bool paused() const { return _paused; }
    void togglePause() {
        _paused = !_paused;
        _stepping = false;
    }
    // Plays on, and pauses before the first command of the next caption.
    void step() {
        _paused = false;
        _stepping = true;
        _ranSinceStep = false;
    }
    // A command is about to run; it pauses here after a step that has reached a new caption.
    void enterCommand(bool startsCaption) {
        if (_stepping && startsCaption && _ranSinceStep) {
            _paused = true;
            _stepping = false;
        }
        _ranSinceStep = true;
    }

    double glideMs() const { return GLIDE_MS / _speed; }
    double gapMs() const { return GAP_MS / _speed; }

    // Ease in and out: 0 at 0, 1 at 1, slow at both ends.
    static double ease(double t);
    // Where the pointer stands `elapsedMs` into a glide of `durationMs` from `from` to `to`.
    static runtime::Point glideAt(runtime::Point from, runtime::Point to, double elapsedMs, double durationMs);

private:
    int _speed = 1;
    bool _paused = false;
    bool _stepping = false;
    bool _ranSinceStep = false;
};

}  // namespace app
