#pragma once
// The scenario runner: `glimwarden --script FILE` plays a file of commands
// headless, on a virtual clock that moves only when the scenario says so.
// It prints `scenario passed: N commands` and returns 0 when every command
// holds; otherwise it prints `line K: <the command>: <why>` and returns 1.
//
// Rules of use:
//  - The whole file is parsed before anything runs (a syntax error anywhere is
//    reported before the game starts).
//  - ScenarioRunner talks to the game only through a ScenarioHost, so the
//    commands can be tested on a small hand-built stage; HeadlessGame is the
//    host that runs the real game, ReplayRoomHost the one of the replay.
//  - Time passes through a ScenarioPacer: none runs everything at once; the
//    replay's paces the same commands for a player to watch.
//  - An exception raised by a game handler during a command fails that command
//    with its message; the runner itself never crashes on one.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ScenarioCommands.h"
#include "app/ScenarioCommandsClick.h"
#include "runtime/DisplayNode.h"

namespace runtime {
class Stage;
}
namespace platform {
class TimerQueue;
class MainThreadQueue;
class AudioBackend;
}  // namespace platform

namespace app {

struct RunOptions;

// Thrown by commands and host hooks when a command does not hold; what() is the why.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ClickAim {
    runtime::DisplayNode* receiver = nullptr;  // the click must reach it or a descendant
    std::optional<runtime::Rect> area;         // stage area to search; default: what receiver draws
};

// What the runner needs from the game. Hooks for parts of the game that a host
// lacks fail with a clear message by default.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    virtual runtime::Stage& stage() = 0;
    virtual platform::TimerQueue& timers() = 0;
    virtual platform::MainThreadQueue& mainThread() = 0;
    // The sound backend whose start log `expect played` reads; null when there is none.
    virtual const platform::AudioBackend* audio() const { return nullptr; }
    // The playbacks now playing, the music's excepted, oldest first.
    virtual std::vector<uint64_t> playingEffects() const { return {}; }
    // When the music's current playback ends (it restarts then), if it plays.
    virtual std::optional<double> musicEndMs() const { return std::nullopt; }
    // Every address the game asked to open so far, in order.
    virtual std::vector<std::string> openedLinks() const { return {}; }
    // The last lines of the game's debug log, printed after a failure.
    virtual std::vector<std::string> logTail() const { return {}; }

    virtual void setTarget(const std::string& target);
    virtual void seed(uint64_t s);
    virtual void setSounds(bool on);
    virtual void setMusic(bool on);
    virtual bool started() const { return false; }
    virtual void startTitle();
    virtual void startLevel(int level);
    virtual void setAdvert(AdvertMode mode);
    // Hands over downloads and decoded pictures that have finished (`pump`).
    virtual void pumpOnce() {}

    // The application's screen container, or null before start.
    virtual runtime::DisplayNode* screenContainer() const { return nullptr; }
    // `back`, `modal-back`, `gear`, `question`: null with `why` when there is none now.
    virtual runtime::DisplayNode* specialNode(const std::string& name, std::string& why);

    // --- rooms, inventory, progress ----------------------------------------
    // What a click on `node` really aims at: ordinarily the node itself, but an
    // item held in the inventory is clicked through its slot in the strip (the
    // strip receives the click, somewhere in the slot's area).
    virtual ClickAim clickAimFor(runtime::DisplayNode* node) { return {node, std::nullopt}; }
    virtual void finishRoom();
    // The substitution puzzle whose pieces `container` holds: the piece names in
    // their solved order, and the piece selected now (null for none). Fail when
    // it is not one.
    virtual std::vector<std::string> substitutionSolution(runtime::DisplayNode& container, const std::string& pathText);
    virtual runtime::DisplayNode::Ref substitutionSelected(runtime::DisplayNode& container, const std::string& pathText);
    virtual std::string activeSceneClass();
    virtual bool hasItem(const std::string& cls);
    virtual std::string selectedItem();  // "" when nothing is selected
    virtual int currentLevel();
    virtual int roomFinishedCount();
    virtual bool levelFinished(int level);
    virtual bool levelAvailable(int level);
    // Room and inventory invariants (one active scene, slots in order, the
    // highlight on the selection); "" when they hold or there is no room.
    virtual std::string checkGameInvariants() { return {}; }

};

// How fast a scenario plays. Without a pacer the runner plays it at once on
// the host's clock; the replay paces it for a player to watch.
class ScenarioPacer {
public:
    virtual ~ScenarioPacer() = default;
    // Moves the game's clock to `t`, the timers due by then firing in order.
    virtual void advanceClockTo(double t) = 0;
    // Before each command runs.
    virtual void beforeCommand(const Command&) {}
    // Before a click at `p` (stage coordinates). True when game time passed
    // meanwhile, so that the point is looked for again.
    virtual bool paceClick(runtime::Point) { return false; }
    // Pending timers that were not the scenario's doing, which `settle` does not wait for.
    virtual std::size_t timersSettleIgnores() const { return 0; }
    // False when sound expectations are skipped (a player's sounds are off).
    virtual bool checksSounds() const { return true; }
    // False when expectations of the level flow (progress, screens) are skipped.
    virtual bool checksProgress() const { return true; }
    // After each action. In a window the main loop's renderer takes the damage itself.
    virtual void afterAction() {}
};

struct ScenarioResult {
    bool passed = false;
    int commands = 0;     // commands that ran (all of them when passed)
    int failedLine = 0;   // 0 when passed
    std::string message;  // "scenario passed: N commands" or "line K: <command>: <why>"
    std::vector<std::string> log;  // the tail of the game's log after a failure
};

class ScenarioRunner {
public:
    static constexpr double SETTLE_LIMIT_MS = 10 * 60 * 1000.0;
    static constexpr int SHOT_WIDTH = 1600;
    static constexpr int SHOT_HEIGHT = 810;
    static constexpr double TOLERANCE = 0.01;
    static constexpr double MONKEY_MAX_WAIT_MS = 1200;

    // `pacer` null: everything at once, on the host's own clock.
    explicit ScenarioRunner(ScenarioHost& host, ScenarioPacer* pacer = nullptr);
    ~ScenarioRunner();

    ScenarioResult run(const std::vector<Command>& commands);
    // Runs one command; throws ScenarioFailure (or whatever a handler raised).
    void execute(const Command& c);

private:
    using Ref = runtime::DisplayNode::Ref;

    Ref resolve(const NodePath& path);           // throws when no node answers
    PathLookup lookup(const NodePath& path);
    bool isShown(const NodePath& path, std::string& why);
    bool takesClicks(runtime::DisplayNode& node);
    ClickPoint clickPointFor(runtime::DisplayNode& node);

    void clickNode(const Ref& node, const std::string& label);
    void clickPath(const NodePath& path) { clickNode(resolve(path), path.text); }
    void tap(const NodePath& path);
    // Clicks what `clickTarget` gives until `holds` is true; fails after `maxClicks`.
    void clickUntil(const Command& c, const std::function<Ref()>& clickTarget, const std::string& clickLabel,
                    const std::function<Ref()>& watched, const std::string& watchedLabel, int maxClicks);
    bool untilHolds(const Command& c, const std::function<Ref()>& watched, const std::string& watchedLabel,
                    std::string& state);
    void clickEach(const Command& c);
    void unshuffle(const NodePath& path);

    void advanceTo(double t);
    void settle();
    void waitSound(const std::string& cls);
    void pump(double ms);
    void monkey(int clicks, uint64_t seed);
    void afterAction();

    void expectation(const Command& c);
    std::vector<std::string> soundsSince(std::size_t index) const;
    std::string checkTree() const;

    ScenarioHost& _host;
    ScenarioPacer* _pacer;
    std::unique_ptr<ScenarioPacer> _atOnce;
    std::size_t _actionSoundStart = 0;  // start-log index when the last action began
    std::size_t _actionLinkStart = 0;
    std::size_t _markSoundStart = 0;
    bool _haveMark = false;
    std::map<std::string, runtime::Point> _marked;  // PATH text -> x, y at its latest mark
};

// Parses and runs scenario text on `host`.
ScenarioResult runScenarioText(const std::string& text, ScenarioHost& host);

// Reads and parses a scenario file; nullopt with `why` ("FILE: cannot read the
// scenario file", or the syntax error) when it cannot.
std::optional<std::vector<Command>> loadScenarioFile(const std::string& file, std::string& why);
// The result line, then the game's log lines after a failure.
void printResult(const ScenarioResult& result, std::ostream& out);

// `glimwarden --script FILE`: a fresh headless game per file. Prints the result
// line (and after a failure the tail of the game's log) to `out`; returns the
// exit code, 0 or 1.
int runScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out);
// The same, printing to standard output (a failure to standard error).
int runScenarioFile(const std::string& file, const RunOptions& options);

// "AssertionError: Invalid solution." for an exception raised by a handler.
std::string describeException(const std::exception& e);

}  // namespace app
