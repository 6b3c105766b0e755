#pragma once
// TakeTurns: runs a body of code on a thread of its own, strictly in turns with
// its owner, like a coroutine: resume() hands the turn to the body and waits
// until the body gives it back with yield() or ends. Exactly one side runs at
// any moment, so the body may use the game's display tree and state as freely
// as the owner's thread does (the hand-over orders their memory accesses).
//
// The replay runs the scenario runner this way, so that the very same
// commands that run headless at once can pause between frames.
//
// Rules of use:
//  - resume() and stop() only from the owner's thread, yield() only from the body.
//  - stop() (and the destructor) end a body that has not ended: its pending or
//    next yield() throws TakeTurns::Stopped, which the body must let through
//    (catching everything and going on would keep it running).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace app {

class TakeTurns {
public:
    struct Stopped {};

    explicit TakeTurns(std::function<void()> body);
    ~TakeTurns();
    TakeTurns(const TakeTurns&) = delete;
    TakeTurns& operator=(const TakeTurns&) = delete;

    // Runs the body until it yields or ends; false once it has ended.
    bool resume();
    // From the body: the turn goes back to the owner until the next resume().
    void yield();
    // Ends the body (see above) and waits for its thread.
    void stop();
    bool finished() const;
    // Whether the body has had a turn yet.
    bool started() const;

private:
    std::function<void()> _body;
    mutable std::mutex _mutex;
    std::condition_variable _turnChanged;
    bool _bodyTurn = false;
    bool _started = false;
    bool _finished = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace app
