#pragma once
// Replay: "Show me", a walkthrough played in front of the player in a layer
// over everything else. It runs the walkthrough's commands with the same
// runner as `--script` (one implementation of paths, click points and
// commands) and adds only pacing and presentation: a pointer that glides to
// each click point and ripples where it clicks, a banner with the caption of
// the current step, and the controls `pause`, `step`, `faster` and `close`
// (keys Space, Right, Esc). Everything below the layer is blocked from the
// player's clicks; between the replay's own turns nothing of the layer takes
// its clicks either.
//
// Rules of use:
//  - Time is the game's own timers: the replay ticks every TICK_MS on them, so
//    a headless scenario's `wait` and `settle` drive it deterministically.
//  - The end, `close` or a mismatch (a failing command) removes the layer and
//    frees what the walkthrough built; a mismatch first shows MISMATCH for a
//    while and logs the file and line.
//  - The runner runs on a thread of its own, in strict turns with the game
//    (TakeTurns): only one of them ever runs.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayPacing.h"
#include "app/ScenarioRunner.h"
#include "runtime/DisplayNode.h"
#include "runtime/TextField.h"

namespace app {

class ReplayRoomHost;
class TakeTurns;

class Replay : public runtime::DisplayNode, public ScenarioPacer {
public:
    static constexpr const char* CLASS_NAME = "Replay";
    static constexpr const char* SCENARIO_CLASS_NAME = "ScenarioReplay";  // --window --script
    static constexpr const char* BAR_ART = "menuAssets/elements/ReplayBar";
    static constexpr const char* POINTER_ART = "menuAssets/elements/ReplayPointer";
    static constexpr const char* RIPPLE_ART = "menuAssets/elements/ReplayRipple";
    static constexpr const char* MISMATCH = "This walkthrough no longer matches the level";
    static constexpr const char* SOLVED = "Level solved";
    static constexpr double TICK_MS = 16;
    static constexpr double RIPPLE_MS = 450;
    static constexpr double SOLVED_BEAT_MS = 1500;
    static constexpr double MISMATCH_BEAT_MS = 6000;
    static constexpr double MIN_CAPTION_SIZE = 9;

    enum class Key { PAUSE, STEP, CLOSE };
    using Ended = std::function<void(const ScenarioResult&)>;

    // Where level N's walkthrough lies: <folder>/roomN.scn, the folder being
    // the assets' "walkthroughs" unless another was set.
    static std::filesystem::path walkthroughFile(int level);
    static void setWalkthroughFolder(std::filesystem::path folder);

    // A replay of level N's walkthrough in a fresh room of its own; null, with
    // a log line, when the file is missing, unreadable or not a scenario.
    static std::shared_ptr<Replay> ofLevel(int level);
    // A replay of `commands` on a host of the caller's (--window --script).
    Replay(std::vector<Command> commands, std::string fileName, ScenarioHost& host);
    ~Replay() override;

    // Goes on top of `parent` and starts; `onEnd` gets the verdict when the layer goes.
    void start(runtime::DisplayNode& parent, Ended onEnd = {});
    void close();
    void handleKey(Key key);

    // The level's replay now on show in this game, or null.
    static Replay* active();

    const ReplayPacing& pacing() const { return _pacing; }
    const std::string& caption() const;
    const runtime::TextField& captionField() const { return *_caption; }
    bool mismatched() const { return _mismatched; }
    runtime::Point pointerAt() const;

    // --- ScenarioPacer ------------------------------------------------------------
    void advanceClockTo(double t) override;
    void beforeCommand(const Command& c) override;
    bool paceClick(runtime::Point p) override;
    std::size_t timersSettleIgnores() const override { return _timersBefore; }
    bool checksSounds() const override;
    // A level's replay finishes nothing and shows no screen of the level flow.
    bool checksProgress() const override;

private:
    Replay(std::vector<Command> commands, std::string fileName);
    void buildLayer();
    void tick();
    // The walkthrough's runner goes on until it next waits.
    void runnerTurn();
    void scheduleTick();
    // Paused with nothing moving: no tick is due until a control is used, so a
    // paused replay keeps no timer pending (the game can settle under it).
    bool restingPaused() const;
    // From the runner's thread: the game's turn until the next tick.
    void yieldTick();
    void waitUntil(double gameMs);
    void finish();
    void setOwnClicks(bool on);
    void showCaption(const std::string& text);
    void refreshControls();

    std::vector<Command> _commands;
    std::string _fileName;
    ScenarioHost* _host = nullptr;
    std::unique_ptr<ReplayRoomHost> _roomHost;  // for a replay of a level
    std::unique_ptr<TakeTurns> _turns;
    ScenarioResult _result;
    ReplayPacing _pacing;
    Ended _onEnd;

    Ref _roomHolder, _blocker, _pointer, _ripple, _mismatchSign, _pauseIcon, _resumeIcon;
    std::shared_ptr<runtime::TextField> _caption, _pauseLabel, _speedLabel;
    runtime::TextField::Format _captionFormat;  // as the art sets it
    runtime::Rect _captionBox;
    runtime::Point _pointerFrom{}, _pointerTo{};
    double _glideStart = 0, _glideMs = 0, _rippleStart = -1;
    double _wakeAt = 0;  // game time the runner waits for: the next tick comes no later
    std::weak_ptr<runtime::DisplayNode> _playerSurface;  // the zoom views' surface before the replay
    std::size_t _timersBefore = 0;
    bool _running = false, _ended = false, _mismatched = false, _closed = false, _tickDue = false;
};

}  // namespace app
