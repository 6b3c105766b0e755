#pragma once
// The window's real-time main loop, on the one game thread.
//
// Each turn: run the work posted to the main-thread queue, move the timer
// queue on by the real time that has passed, redraw if the stage has damage
// (uploading only the changed pixels), then sleep in SDL_WaitEventTimeout until
// the next timer is due, or for as long as it takes when none is: an idle
// screen costs no CPU. A post to the main-thread queue wakes the loop with an
// SDL user event.
//
// Input: a mouse button released on the spot where it went down is a click at
// the matching stage point; the pointer shows a hand over nodes that ask for
// one. F11 and Alt+Enter toggle full screen; Esc, the mouse's back button,
// Space and the middle button (held) and a long touch go to the game
// (GameInput; without a back handler Esc leaves full screen). Losing focus or
// being minimised announces "deactivate" on the application dispatcher,
// getting focus back or being restored announces "activate".
//
// A fault in the game's code does not end the game: an exception out of one
// event's handling, one timer or one posted task is logged with what was
// running and the loop goes on with the next work. (The scenario runner has no
// such policy: there an exception fails the scenario line.)
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/MainThread.h"
#include "platform/TimerQueue.h"
#include "platform/window/GameInput.h"
#include "platform/window/SdlWindow.h"
#include "runtime/Event.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace platform::window {

class MainLoop {
public:
    struct Options {
        std::optional<double> exitAfterMs;         // quit after this much real time
        std::filesystem::path screenshot;          // on quitting, write the back buffer as PNG
        std::function<void()> eachTurn;            // housekeeping (reaping link children)
        std::function<void()> firstFramePresented; // once, right after the first frame is on screen
        // One line per presented frame: ms since `startedAt`, ms rendering, ms
        // presenting, pixels repainted (tab-separated).
        std::filesystem::path frameLog;
        std::optional<std::chrono::steady_clock::time_point> startedAt;  // default: when run() begins
        std::function<bool(int)> onKey;            // a key pressed first offered here (its SDL key code); true: taken
        GameInput input;                           // keys and buttons the game handles
    };

    MainLoop(SdlWindow& window, runtime::Stage& stage, TimerQueue& timers, MainThreadQueue& mainThread,
             runtime::EventDispatcher& application);
    ~MainLoop();

    // Runs until the window is closed (or exitAfterMs); returns the exit code
    // (1 if the screenshot could not be written).
    int run(const Options& options);
    void quit() { _quit = true; }

    // How many frames were drawn (for the window check).
    long framesDrawn() const { return _frames; }

    // A click slides at most this many pixels between down and up.
    static constexpr int CLICK_SLOP_PX = 8;

private:
    void handle(const SDL_Event& e);
    // handle(), drain() and the timers, each fault caught and logged.
    void dispatch(const SDL_Event& e);
    void drainPosted();
    void advanceTimers(double t);
    void draw();
    void recordFrame(double renderMs, double presentMs, long pixels);
    void setActive(bool active);
    runtime::Point toStage(int x, int y) const;
    void updateCursor(int x, int y);
    void handleGameInput(const SDL_Event& e);

    SdlWindow& _window;
    runtime::Stage& _stage;
    TimerQueue& _timers;
    MainThreadQueue& _mainThread;
    runtime::EventDispatcher& _application;
    runtime::Renderer _renderer;
    uint32_t _wakeEvent = 0;
    std::function<bool(int)> _onKey;
    bool _quit = false;
    bool _active = true;
    bool _needPresent = true;
    bool _resized = true;
    bool _mouseDown = false;
    int _downX = 0, _downY = 0;
    int _lastMouseX = -1, _lastMouseY = -1;
    long _frames = 0;
    std::function<void()> _firstFramePresented;
    std::ofstream _frameLog;
    std::chrono::steady_clock::time_point _startedAt;
    GameInput _input;
    std::optional<TimerQueue::TimerId> _longPress;
    float _touchX = 0, _touchY = 0;  // where the finger went down (0..1 of the window)
};

}  // namespace platform::window
