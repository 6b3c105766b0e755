/*
 * One flag, passed under a mutex, says whose turn it is: resume() sets it and sleeps until yield()
 * or the body's end clears it. stop() keeps giving turns until the body has ended, then joins.
 */
#include "app/TakeTurns.h"

namespace app {

TakeTurns::TakeTurns(std::function<void()> body) : _body(std::move(body)) {}

TakeTurns::~TakeTurns() { stop(); }

bool TakeTurns::resume() {
    std::unique_lock lock(_mutex);
    if (_finished) return false;
    if (!_started) {
        _started = true;
        _thread = std::thread([this] {
            {
                std::unique_lock bodyLock(_mutex);
                _turnChanged.wait(bodyLock, [&] { return _bodyTurn; });
            }
            try {
                if (!_stopping) _body();
            } catch (const Stopped&) {
                // stopped by the owner: nothing more to do
            }
            std::unique_lock bodyLock(_mutex);
            _finished = true;
            _bodyTurn = false;
            _turnChanged.notify_all();
        });
    }
    _bodyTurn = true;
    _turnChanged.notify_all();
    // Waiting releases the mutex, which the body's thread needs before it can see its turn.
    _turnChanged.wait(lock, [&] { return !_bodyTurn; });
    return !_finished;
}

void TakeTurns::yield() {
    std::unique_lock lock(_mutex);
    _bodyTurn = false;
    _turnChanged.notify_all();
    _turnChanged.wait(lock, [&] { return _bodyTurn; });
    if (_stopping) throw Stopped{};
}

void TakeTurns::stop() {
    {
        std::unique_lock lock(_mutex);
        // No thread exists yet; with _finished set, a later resume() returns false without
        // starting one.
        if (!_started) {
            _finished = true;
            return;
        }
        _stopping = true;
    }
    // Each turn makes the pending yield() throw; a body that yields again gets another.
    while (resume()) {
    }
    if (_thread.joinable()) _thread.join();
}

bool TakeTurns::started() const {
    std::lock_guard lock(_mutex);
    return _started;
}

bool TakeTurns::finished() const {
    std::lock_guard lock(_mutex);
    return _finished;
}

}  // namespace app
