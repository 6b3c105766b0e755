/*
 * Runs the game in turns on the thread that calls run(). A turn drains the posted tasks, fires the
 * due timers, drains again, draws what is damaged, then sleeps until an event, the next timer or
 * the exit time. Events go through dispatch() to handle(), which also feeds handleGameInput() for
 * the game's own keys, buttons and touches. Resize and expose events only set flags, which draw()
 * acts on later. Events, tasks and timers run inside survive(), so a fault in one does not end the
 * loop.
 */
#include "platform/window/MainLoop.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "platform/Services.h"

namespace platform::window {

namespace {

// Runs one piece of work; a fault in it is logged, with what was running, and
// the loop goes on. Returns whether the work finished.
template <class Work, class Describe>
bool survive(Work&& work, Describe&& describe) {
    // describe is called only after a fault, so no text is built for work that succeeds.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        log("window: " + describe() + " failed: " + e.what() + "; the game goes on");
    } catch (...) {
        log("window: " + describe() + " failed with an exception of unknown type; the game goes on");
    }
    return false;
}

std::string describeEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: return "the quit event";
    case SDL_WINDOWEVENT: return "the window event " + std::to_string(int(e.window.event));
    case SDL_KEYDOWN: return "the key press " + std::string(SDL_GetKeyName(e.key.keysym.sym));
    case SDL_MOUSEBUTTONDOWN: return "the mouse button press";
    case SDL_MOUSEBUTTONUP: return "the mouse button release (click)";
    case SDL_MOUSEMOTION: return "the mouse motion";
    default: return "the event of type " + std::to_string(e.type);
    }
}

}  // namespace

MainLoop::MainLoop(SdlWindow& window, runtime::Stage& stage, TimerQueue& timers, MainThreadQueue& mainThread,
                   runtime::EventDispatcher& application)
    : _window(window), _stage(stage), _timers(timers), _mainThread(mainThread), _application(application) {
    // Black behind the screens, like the bars: no light seam at a stage edge that falls between pixels.
    _renderer.setStageColor({0, 0, 0, 1});
    _wakeEvent = SDL_RegisterEvents(1);
    // SDL returns this value when it has no user event types left; no wake function is set then.
    if (_wakeEvent != uint32_t(-1)) {
        // A local copy, so that the wake function captures a plain number and no pointer to this
        // loop.
        uint32_t type = _wakeEvent;
        _mainThread.setWake([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);  // thread-safe
        });
    }
}

MainLoop::~MainLoop() {
    _mainThread.setWake(nullptr);
    if (_longPress) _timers.cancel(*_longPress);  // it would call back into this loop
}

// Goes from window points to pixels, then back through the view matrix. If that matrix scales by 2
// and shifts right by 100, pixel x 300 becomes stage x 100.
runtime::Point MainLoop::toStage(int x, int y) const {
    int w = 0, h = 0;
    _window.pixelSize(w, h);
    runtime::Point px = _window.toPixels(x, y);
    return _stage.viewMatrix(w, h).inverted().apply(px);
}

void MainLoop::updateCursor(int x, int y) {
    // A negative x stands for a pointer outside the window, as the leave event stores it.
    if (x < 0) return;
    _window.setHandCursor(_stage.handCursorAt(toStage(x, y)));
}

void MainLoop::setActive(bool active) {
    // Focus loss and minimizing can come together for one change. Only the first gets past this
    // test, so the application hears activate and deactivate in turn, never the same one twice
    // running.
    if (active == _active) return;
    _active = active;
    _application.dispatchEvent(active ? Services::ACTIVATE : Services::DEACTIVATE);
}

void MainLoop::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // Both size events can come for the same resize. Setting a flag lets draw() do one
            // full redraw for all that arrived since the last one.
            _resized = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            _needPresent = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false);
            if (_input.reveal) _input.reveal(false);  // the key-up may never come
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            _lastMouseX = _lastMouseY = -1;
            _window.setHandCursor(false);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        // A held key sends repeats; without this, holding F11 would flip full screen back and
        // forth.
        if (e.key.repeat) break;
        // The order of these tests is the priority: full screen keys, then Escape to leave full
        // screen if the game has no back handler, then _onKey. The game gets only what _onKey
        // declines.
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) _window.toggleFullscreen();
        else if (k == SDLK_ESCAPE && !_input.back && _window.fullscreen()) _window.toggleFullscreen();
        else if (_onKey && _onKey(static_cast<int>(k))) {
        }  // taken by what is on top (a replay's keys)
        else handleGameInput(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            _mouseDown = true;
            _downX = e.button.x;
            _downY = e.button.y;
        }
        handleGameInput(e);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release is a click only if the press was seen here and the pointer ended near it on
        // both axes. A longer drag clears _mouseDown and clicks nothing.
        if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            if (std::abs(e.button.x - _downX) <= CLICK_SLOP_PX && std::abs(e.button.y - _downY) <= CLICK_SLOP_PX) {
                _stage.clickAt(toStage(e.button.x, e.button.y));
                updateCursor(e.button.x, e.button.y);  // what is under the pointer may have changed
            }
        }
        handleGameInput(e);
        break;
    case SDL_MOUSEMOTION:
        _lastMouseX = e.motion.x;
        _lastMouseY = e.motion.y;
        updateCursor(e.motion.x, e.motion.y);
        break;
    default:
        handleGameInput(e);  // the wake event only needs to end the wait
        break;
    }
}

void MainLoop::handleGameInput(const SDL_Event& e) {
    auto cancelLongPress = [this] {
        if (_longPress) _timers.cancel(*_longPress);
        _longPress.reset();
    };
    // Fingers are placed in 0..1 of the window; the slop and the stage want window points.
    auto windowSize = [this] {
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(_window.windowId()), &w, &h);
        return std::pair{w, h};
    };
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && _input.back) _input.back(true, _window.fullscreen());
        else if (e.key.keysym.sym == SDLK_SPACE && _input.reveal) _input.reveal(true);
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE && _input.reveal) _input.reveal(false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_MIDDLE && _input.reveal) _input.reveal(true);
        else if (e.button.button == SDL_BUTTON_X1 && _input.back) _input.back(false, _window.fullscreen());
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_MIDDLE && _input.reveal) _input.reveal(false);
        break;
    case SDL_FINGERDOWN:
        // Each finger that goes down starts the wait anew, so at most one long-press timer is
        // pending.
        cancelLongPress();
        if (!_input.longPress) break;
        _touchX = e.tfinger.x;
        _touchY = e.tfinger.y;
        _longPress = _timers.setTimeout(GameInput::LONG_PRESS_MS, [this, windowSize] {
            // The timer has fired, so its id is forgotten before the handler runs; a later cancel
            // must not use a spent id.
            _longPress.reset();
            auto [w, h] = windowSize();
            // In a window 1280 points wide, a touch at 0.25 becomes x 320 before toStage()
            // converts it.
            _input.longPress(toStage(int(_touchX * w), int(_touchY * h)));
        });
        break;
    case SDL_FINGERMOTION: {
        auto [w, h] = windowSize();
        // Measured from where the finger went down, not from the last motion, so a slow drift adds
        // up and cancels too. A move of 0.01 across a window 1280 wide counts as 12.8 points.
        if (std::abs(e.tfinger.x - _touchX) * w > CLICK_SLOP_PX || std::abs(e.tfinger.y - _touchY) * h > CLICK_SLOP_PX)
            cancelLongPress();
        break;
    }
    case SDL_FINGERUP:
        cancelLongPress();
        break;
    default:
        break;
    }
}

void MainLoop::dispatch(const SDL_Event& e) {
    survive([&] { handle(e); }, [&] { return describeEvent(e); });
}

void MainLoop::drainPosted() {
    // After a task that threw the rest stays queued, and the loop does not
    // sleep while the queue has work: the next turn goes on with it. (Draining
    // again at once would never end if a task keeps posting itself and throwing.)
    survive([&] { _mainThread.drain(); }, [] { return std::string("a task posted to the game thread"); });
}

void MainLoop::advanceTimers(double t) {
    // Asks for the next due time afresh each round, because a callback may add or cancel timers.
    // With t at 1000, timers due at 400 and 990 fire and one due at 1005 waits for a later turn.
    // Each has its own survive(), so one that throws does not hold up the rest.
    for (;;) {
        std::optional<double> due = _timers.nextDueMs();
        if (!due || *due > t) break;
        survive([&] { _timers.fireNext(t); },
                [&] { return "the timer due at " + std::to_string(std::lround(*due)) + " ms"; });
    }
    _timers.advanceTo(t);  // nothing is due: only moves the clock
}

void MainLoop::draw() {
    int w = 0, h = 0;
    _window.pixelSize(w, h);
    // Returns before the flags are read, so a pending resize or expose is kept until the window
    // has pixels again.
    if (w <= 0 || h <= 0) return;
    if (_resized) {
        _resized = false;
        log("window: drawing at " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
        // A new size can move the whole stage to other pixels, so partial damage would not do.
        _stage.damageAll();
        _renderer.invalidate();
    }
    if (!_stage.hasDamage()) {
        // Nothing on the stage changed, but the window lost its picture: the last frame is shown
        // again without rendering.
        if (_needPresent) {
            _window.representLast();
            _needPresent = false;
        }
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto msBetween = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const auto renderStart = Clock::now();
    std::vector<runtime::PixelRect> changed = _renderer.render(_stage, w, h);
    cairo_surface_t* s = _renderer.surface();
    if (!s) return;
    // Cairo may hold drawing back; the flush completes it before the pixel memory is read directly
    // below.
    cairo_surface_flush(s);
    const auto presentStart = Clock::now();
    long pixels = _window.present(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s)),
                                  cairo_image_surface_get_stride(s), cairo_image_surface_get_width(s),
                                  cairo_image_surface_get_height(s), changed);
    const auto presented = Clock::now();
    _needPresent = false;
    if (++_frames == 1) {
        log("window: first frame presented");
        // Taken out of the member before the call, so whatever the callback captured is released
        // as soon as it returns.
        if (_firstFramePresented) std::exchange(_firstFramePresented, nullptr)();
    }
    recordFrame(msBetween(renderStart, presentStart), msBetween(presentStart, presented), pixels);
}

void MainLoop::recordFrame(double renderMs, double presentMs, long pixels) {
    if (!_frameLog.is_open()) return;
    double sinceStart = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _startedAt).count();
    char line[128];
    std::snprintf(line, sizeof line, "%.3f\t%.3f\t%.3f\t%ld\n", sinceStart, renderMs, presentMs, pixels);
    _frameLog << line;
    _frameLog.flush();  // a run that is killed keeps every frame it logged
}

int MainLoop::run(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A given start time only shifts the times in the frame log; timers and the exit time count
    // from this call.
    _startedAt = options.startedAt.value_or(start);
    _firstFramePresented = options.firstFramePresented;
    if (!options.frameLog.empty()) {
        _frameLog.open(options.frameLog, std::ios::out | std::ios::trunc);
        if (!_frameLog) log("window: cannot write the frame log " + options.frameLog.string() + "; not logging frames");
    }
    // The timer clock need not be at zero on entry, so real time is added to where it stands: from
    // 5000, after 250 ms, timers advance to 5250.
    const double clockBase = _timers.nowMs();
    _input = options.input;
    auto elapsedMs = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    _onKey = options.onKey;

    while (!_quit) {
        drainPosted();
        advanceTimers(clockBase + elapsedMs());
        drainPosted();  // timers may have posted work
        if (options.eachTurn) options.eachTurn();
        draw();
        // Tested again before the sleep, which has no time limit when nothing is due and would
        // hold up a quit asked for during this turn.
        if (_quit) break;

        // Sleep until the next timer, the exit time, or an event.
        std::optional<double> wait;
        // Drawing takes time, so the timer may be overdue by now; the wait is then zero, not
        // negative. An empty wait means sleeping until an event comes.
        if (auto due = _timers.nextDueMs()) wait = std::max(0.0, *due - (clockBase + elapsedMs()));
        if (options.exitAfterMs) {
            double left = *options.exitAfterMs - elapsedMs();
            if (left <= 0) {
                // What came in before the time ran out is still handled (a slow first frame
                // must not swallow it).
                SDL_Event e;
                while (!_quit && SDL_PollEvent(&e)) dispatch(e);
                break;
            }
            wait = wait ? std::min(*wait, left) : left;
        }
        // Tasks left after a fault and damage not yet drawn need another turn at once. A zero wait
        // still picks up an event that is ready.
        if (!_mainThread.empty() || _stage.hasDamage()) wait = 0.0;

        SDL_Event e;
        // Rounded up, so 3.2 ms sleeps for 4. Cut down to 3, it could wake before the timer is due
        // and spend the rest in turns with a zero wait.
        bool got = wait ? SDL_WaitEventTimeout(&e, int(std::ceil(*wait))) != 0 : SDL_WaitEvent(&e) != 0;
        if (got) {
            // The event that ended the wait goes first, then all others already queued, so a burst
            // of mouse motion costs one draw and not one for each event.
            dispatch(e);
            while (!_quit && SDL_PollEvent(&e)) dispatch(e);
        }
    }

    int rc = 0;
    if (!options.screenshot.empty()) {
        // Draws once more, so the picture includes what the last events before the exit changed.
        draw();
        cairo_surface_t* s = _renderer.surface();
        // The null test comes first because the write needs a surface. Only a failed screenshot
        // makes the result 1.
        if (!s || cairo_surface_write_to_png(s, options.screenshot.c_str()) != CAIRO_STATUS_SUCCESS) {
            log("window: cannot write the screenshot " + options.screenshot.string());
            rc = 1;
        } else {
            log("window: screenshot written to " + options.screenshot.string());
        }
    }
    return rc;
}

}  // namespace platform::window
