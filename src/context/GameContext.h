#pragma once
// game::GameContext: what the whole game shares during one run, in one object
// that the application owns: the modal layers, the menu stack, the progress
// record, the sound manager's switches and music, the store target, the puzzle
// registry and the application root with its interstitial. Each module keeps
// its own state type (ModalManager, MenuStack, Save, SoundManager, Helper,
// PuzzleWidget, Main) and finds it with state<T>(); the module classes keep
// their static operations, only where their state lives has changed.
//
// Rules of use:
//  - The application builds one per run (Main's hosts: the window build and
//    HeadlessGame); a test builds a fresh one per case. A new context starts
//    from the game's first state: nothing needs resetting.
//  - While it lives it is the current context (current()); the one current
//    before it is current again when it is freed. Build and free them in
//    nested order, and free the rooms and screens of a run before its context.
//  - Deferred work: after(owner, ms, fn) and SoundManager::play(sound, fn,
//    owner) run fn only while owner lives (runtime::WorkOwner); the context
//    owns its own work (the music loop), which ends with it.
//  - The menus reach the application through shell() (start a level, the click
//    sound, copy the switches to the sound manager), not by including it.
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/TimerQueue.h"
#include "runtime/WorkOwner.h"

namespace runtime {
class DisplayNode;
}

namespace game {

// What the menus ask of the application. Main implements it.
class Shell {
public:
    virtual ~Shell() = default;
    // Builds level `level` on top of `container` and runs the level flow from it.
    virtual void showLevel(int level, runtime::DisplayNode& container) = 0;
    // The menu buttons' click.
    virtual void menuClick() = 0;
    // Copies the record's sound and music switches into the sound manager.
    virtual void applyAudioSwitches() = 0;
    // Plays level `level`'s walkthrough in front of the player ("Show me");
    // false, after a log line, when there is none to play.
    virtual bool showMe(int) { return false; }
};

class GameContext : public runtime::WorkOwner {
public:
    GameContext();
    ~GameContext() override;

    // The current context; throws std::logic_error when none has been built.
    static GameContext& current();
    static GameContext* currentOrNull() { return _current; }

    // The state of one module, made (default-constructed) on first use and
    // freed with the context, the latest made first.
    template <class State>
    State& state() {
        const std::type_index key(typeid(State));
        for (auto& [type, ptr] : _states)
            if (type == key) return *static_cast<State*>(ptr.get());
        auto made = std::make_shared<State>();
        _states.emplace_back(key, made);
        return *made;
    }

    // The application; throws std::logic_error when no shell has been set.
    Shell& shell() const;
    void setShell(Shell* shell) { _shell = shell; }

    // Runs fn once, `ms` milliseconds from now, on the platform's timer queue,
    // unless `owner` is freed first (then the timer is cancelled). Returns
    // false, and logs, when the platform has no timers.
    bool after(runtime::WorkOwner& owner, double ms, std::function<void()> fn);

private:
    GameContext* _previous = nullptr;
    Shell* _shell = nullptr;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _states;
    static inline GameContext* _current = nullptr;
};

}  // namespace game
