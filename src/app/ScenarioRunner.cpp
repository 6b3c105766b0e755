/*
 * Runs a scenario's commands one after another against a host and stops at the first that fails.
 * run hands each command to execute, which notes where the sound and link logs stand, dispatches
 * it and lets the pacer finish the turn. Paths become nodes through lookup and resolve, clickNode
 * looks for a reachable point before it clicks, and waits step the host's clock from timer to
 * timer. Failures travel as exceptions, which run turns into a result with the line number and the
 * end of the log. The entry points at the bottom parse a text or a file and hand it to a runner.
 */
#include "app/ScenarioFormat.h"
#include "app/ScenarioRunner.h"
#include "app/Replay.h"

#include <cxxabi.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "app/HeadlessGame.h"
#include "app/RunOptions.h"
#include "app/ScenarioCommandsClick.h"
#include "app/ScenarioCommandsReveal.h"
#include "platform/Audio.h"
#include "platform/MainThread.h"
#include "platform/TimerQueue.h"
#include "publisher/Save.h"
#include "runtime/Clip.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace app {

namespace {

constexpr int LOG_LINES_ON_FAILURE = 20;

// Being noreturn, it can stand as the whole body of a function that returns a value.
[[noreturn]] void lacks(const std::string& what) { throw ScenarioFailure("this host has no " + what); }


}  // namespace

// --- host defaults: parts of the game this host does not have ------------------

void ScenarioHost::setTarget(const std::string&) { throw ScenarioFailure("this host cannot set the store target"); }
void ScenarioHost::seed(uint64_t) { throw ScenarioFailure("this host cannot seed the game's random numbers"); }
void ScenarioHost::setSounds(bool) { throw ScenarioFailure("this host has no progress record"); }
void ScenarioHost::setMusic(bool) { throw ScenarioFailure("this host has no progress record"); }
void ScenarioHost::startTitle() { throw ScenarioFailure("this host cannot start the game"); }
void ScenarioHost::startLevel(int) { lacks("levels"); }
void ScenarioHost::setAdvert(AdvertMode) { throw ScenarioFailure("this host has no advert service"); }
// Unlike its neighbours this default does not throw: it returns null and puts the reason in why. A
// path naming a special node can then simply be not found, which lets a check such as
// EXPECT_HIDDEN deal with it.
runtime::DisplayNode* ScenarioHost::specialNode(const std::string& name, std::string& why) {
    why = "there is no room on show, so no \"" + name + "\" button";
    return nullptr;
}
void ScenarioHost::finishRoom() { lacks("rooms"); }
std::vector<std::string> ScenarioHost::substitutionSolution(runtime::DisplayNode&, const std::string&) {
    lacks("substitution puzzles");
}
runtime::DisplayNode::Ref ScenarioHost::substitutionSelected(runtime::DisplayNode&, const std::string&) {
    lacks("substitution puzzles");
}
std::string ScenarioHost::activeSceneClass() { lacks("rooms"); }
bool ScenarioHost::hasItem(const std::string&) { lacks("the inventory and its items"); }
std::string ScenarioHost::selectedItem() { lacks("the inventory and its items"); }
int ScenarioHost::currentLevel() { lacks("levels"); }
int ScenarioHost::roomFinishedCount() { lacks("levels"); }
// The progress record is the process's own (Save::data()), whatever the host.
bool ScenarioHost::levelFinished(int level) { return publisher::Save::isLevelFinished(level); }
bool ScenarioHost::levelAvailable(int level) { return publisher::Save::isLevelAvailable(level); }

// Gives the exception's dynamic type and its message, as in "std::out_of_range: ...", since what()
// alone often does not tell which kind was thrown.
std::string describeException(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // With a null buffer __cxa_demangle allocates the name with malloc, so it is released with
    // free, which also accepts the null returned on failure. The copy into type has to come before
    // that.
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return type + ": " + e.what();
}

// --- the runner --------------------------------------------------------------

namespace {

// Without a pacer: the clock jumps, as fast as the timers fire.
class AtOnce : public ScenarioPacer {
public:
    explicit AtOnce(ScenarioHost& host) : _host(host) {}
    void advanceClockTo(double t) override { _host.timers().advanceTo(t); }
    // What a main loop does after each turn: let the renderer take the damage. Work that the
    // download and decoder threads hand over runs only in pump, so that no command's outcome
    // depends on how fast those threads happen to be.
    void afterAction() override {
        // The damage is taken and dropped, since nothing draws here. The flag is only there
        // because takeDamage wants a place to write it.
        bool full = false;
        _host.stage().takeDamage(full);
    }

private:
    ScenarioHost& _host;
};

}  // namespace

// A pacer that is passed in is borrowed and must outlive the runner, as must the host. Without one
// the runner makes an AtOnce and owns it, so _pacer is set either way and is used without null
// checks.
ScenarioRunner::ScenarioRunner(ScenarioHost& host, ScenarioPacer* pacer) : _host(host), _pacer(pacer) {
    if (!_pacer) {
        _atOnce = std::make_unique<AtOnce>(host);
        _pacer = _atOnce.get();
    }
}

ScenarioRunner::~ScenarioRunner() = default;

// Commands after the failing one are not run, and result.commands counts those that succeeded
// before it. Exceptions thrown by the game itself are caught too and reported as a failure of the
// command that was running.
ScenarioResult ScenarioRunner::run(const std::vector<Command>& commands) {
    ScenarioResult result;
    for (const Command& c : commands) {
        std::string why;
        try {
            execute(c);
        } catch (const ScenarioFailure& f) {
            why = f.what();
        } catch (const std::exception& e) {
            why = "raised " + describeException(e);
        } catch (...) {
            why = "raised an exception that is not a std::exception";
        }
        if (!why.empty()) {
            result.failedLine = c.line;
            result.message = "line " + std::to_string(c.line) + ": " + c.text + ": " + why;
            auto tail = _host.logTail();
            // Keeps the newest lines: of 50 lines the first 30 are erased and the last 20 stay.
            if (tail.size() > LOG_LINES_ON_FAILURE) tail.erase(tail.begin(), tail.end() - LOG_LINES_ON_FAILURE);
            result.log = std::move(tail);
            return result;
        }
        ++result.commands;
    }
    result.passed = true;
    result.message = "scenario passed: " + std::to_string(result.commands) + " commands";
    return result;
}

// The order matters: the pacer's beforeCommand runs first, then the log positions are noted, then
// the command acts. Sounds or links that come up in beforeCommand therefore do not count as caused
// by this command. If the command throws, afterAction is not reached.
void ScenarioRunner::execute(const Command& c) {
    _pacer->beforeCommand(c);
    // Commands that are not actions leave both positions alone, so several expectations in a row
    // all look at the same last action.
    if (c.isAction()) {
        const platform::AudioBackend* audio = _host.audio();
        _actionSoundStart = audio ? audio->startLog().size() : 0;
        _actionLinkStart = _host.openedLinks().size();
    }
    switch (c.op) {
        case Op::TARGET:
            if (_host.started()) throw ScenarioFailure("only allowed before start");
            _host.setTarget(c.words.at(0));
            break;
        case Op::SEED:
            if (_host.started()) throw ScenarioFailure("only allowed before start");
            _host.seed(*c.seed);
            break;
        case Op::SOUNDS: _host.setSounds(c.on); break;
        case Op::MUSIC: _host.setMusic(c.on); break;
        case Op::START_TITLE:
            if (_host.started()) throw ScenarioFailure("the game has already started");
            _host.startTitle();
            break;
        case Op::START_LEVEL: _host.startLevel(static_cast<int>(c.number)); break;
        case Op::CLICK:
            if (c.until == Until::NONE) {
                clickPath(c.paths[0]);
            } else {
                const NodePath& target = c.paths[0];
                const NodePath& watch = c.untilPath ? *c.untilPath : c.paths[0];
                // The nodes are found once: the last click may close the view
                // that holds them, and the watched clip still answers then.
                Ref targetNode = resolve(target);
                // For SHOWN and HIDDEN there may be no such node yet, so nothing is resolved here:
                // untilHolds looks the path up afresh on each round instead.
                Ref watchNode = (c.until == Until::SHOWN || c.until == Until::HIDDEN) ? nullptr : resolve(watch);
                // The lambdas capture Refs by value, so both nodes stay alive through the whole
                // loop even after they leave the stage.
                clickUntil(c, [targetNode] { return targetNode; }, target.text, [watchNode] { return watchNode; },
                           watch.text, c.maxClicks);
            }
            break;
        case Op::CLICK_EACH: clickEach(c); break;
        case Op::UNSHUFFLE: unshuffle(c.paths[0]); break;
        case Op::TAP: tap(c.paths[0]); break;
        case Op::WAIT: advanceTo(_host.timers().nowMs() + c.number); break;
        case Op::SETTLE: settle(); break;
        // Under a pacer that does not check sounds the wait is skipped altogether and takes no
        // game time.
        case Op::WAIT_SOUND:
            if (_pacer->checksSounds()) waitSound(c.words.at(0));
            break;
        case Op::ADVERT: _host.setAdvert(c.advert); break;
        case Op::FINISH_ROOM: _host.finishRoom(); break;
        case Op::PUMP: pump(c.number); break;
        case Op::SHOT: {
            std::filesystem::path file = c.words.at(0);
            // A bare file name has no parent directory, so there is nothing to create.
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            if (!runtime::Renderer::writePng(_host.stage(), SHOT_WIDTH, SHOT_HEIGHT, file))
                throw ScenarioFailure("could not write " + file.string());
            break;
        }
        // Without a seed in the command 1 is used, so a repeated run draws the same clicks.
        case Op::MONKEY: monkey(static_cast<int>(c.number), c.seed.value_or(1)); break;
        case Op::REVEAL: case Op::EXPECT_REVEALED: case Op::EXPECT_NOT_REVEALED:
            runRevealCommand(c, _host.stage(), [this](const NodePath& p) { return lookup(p); });
            break;
        // All other ops go to expectation, MARK included. It throws on an op it does not know.
        default: expectation(c); break;
    }
    if (c.isAction()) afterAction();
}

void ScenarioRunner::afterAction() { _pacer->afterAction(); }

// --- paths ---------------------------------------------------------------------

PathLookup ScenarioRunner::lookup(const NodePath& path) {
    return lookupPath(_host.stage(), path, [this](const std::string& name, std::string& why) {
        return _host.specialNode(name, why);
    });
}

// For commands that cannot go on without the node: a failed lookup throws. The returned Ref shares
// ownership, so the node outlives its removal from the tree while the command still works with it.
ScenarioRunner::Ref ScenarioRunner::resolve(const NodePath& path) {
    PathLookup r = lookup(path);
    if (!r.node) throw ScenarioFailure(r.why);
    return r.node->shared_from_this();
}

// Fills why only when the answer is false. The rule depends on the length of the path: a node
// named by one segment must be on the stage with all its ancestors visible, while a longer path is
// judged only below its first node.
bool ScenarioRunner::isShown(const NodePath& path, std::string& why) {
    PathLookup r = lookup(path);
    if (!r.node) {
        why = r.why;
        return false;
    }
    if (r.node == r.first) {  // a one-segment PATH
        if (r.node->stage() != &_host.stage()) {
            why = path.text + " is not on the stage";
            return false;
        }
        for (runtime::DisplayNode* n = r.node; n; n = n->parent()) {
            if (!n->visible()) {
                why = n == r.node ? path.text + " is not visible" : describeNode(n) + " (holding " + path.text + ") is not visible";
                return false;
            }
        }
        return true;
    }
    // Whether the scene itself is the one on show does not matter: only the
    // nodes from PATH up to (not including) the node its first segment names.
    for (runtime::DisplayNode* n = r.node; n && n != r.first; n = n->parent()) {
        if (!n->visible()) {
            why = n == r.node ? path.text + " is not visible" : describeNode(n) + " (holding " + path.text + ") is not visible";
            return false;
        }
    }
    return true;
}

// The host decides which node receives the click and where to look for it, so the receiver can be
// another node than the one asked about. The aim's area, when set, replaces the drawn area in the
// search.
ClickPoint ScenarioRunner::clickPointFor(runtime::DisplayNode& node) {
    ClickAim aim = _host.clickAimFor(&node);
    if (!aim.receiver) return {std::nullopt, "it has no place on the stage to click"};
    return findClickPoint(_host.stage(), *aim.receiver, aim.area);
}

bool ScenarioRunner::takesClicks(runtime::DisplayNode& node) { return clickPointFor(node).point.has_value(); }

// --- clicks --------------------------------------------------------------------

void ScenarioRunner::clickNode(const Ref& node, const std::string& label) {
    ClickPoint cp = clickPointFor(*node);
    if (!cp.point) throw ScenarioFailure(label + " cannot be clicked: " + cp.why);
    // While a replay's pointer travels the game goes on, so the point is looked for once more.
    if (_pacer->paceClick(*cp.point)) {
        // The node may have moved or been covered in the meantime, so the earlier point is stale
        // and a failure at this stage is reported like one at the first try.
        cp = clickPointFor(*node);
        if (!cp.point) throw ScenarioFailure(label + " cannot be clicked: " + cp.why);
    }
    _host.stage().clickAt(*cp.point);
}

// Clicks the middle of the node's bounds with no test of who receives it, so whatever lies on top
// there gets the click. A rectangle at (100, 50), 40 wide and 20 high, is tapped at (120, 60).
void ScenarioRunner::tap(const NodePath& path) {
    Ref node = resolve(path);
    runtime::Rect r = tapBounds(_host.stage(), *node);
    if (r.empty()) throw ScenarioFailure(path.text + " has no area on the stage to tap");
    runtime::Point centre{r.x + r.w / 2, r.y + r.h / 2};
    _pacer->paceClick(centre);
    _host.stage().clickAt(centre);
}

// Tests the condition once and describes the present state in state, which the callers put in
// their message when the clicks run out. It throws when the condition can no longer be judged, for
// example when the watched node is not a clip.
bool ScenarioRunner::untilHolds(const Command& c, const std::function<Ref()>& watched, const std::string& watchedLabel,
                                std::string& state) {
    if (c.until == Until::SHOWN || c.until == Until::HIDDEN) {
        std::string why;
        bool shown = isShown(*c.untilPath, why);
        state = watchedLabel + (shown ? " is shown" : " is hidden (" + why + ")");
        // For HIDDEN the right side is false, so the test holds exactly when the path is not
        // shown.
        return shown == (c.until == Until::SHOWN);
    }
    Ref node = watched();
    if (!node) throw ScenarioFailure("no node answers to " + watchedLabel + " any more");
    if (c.until == Until::ROTATION) {
        int deg = wholeDegrees(node->rotation());
        state = watchedLabel + " stands at " + std::to_string(deg) + " degrees";
        return deg == c.untilDegrees;
    }
    auto* clip = dynamic_cast<runtime::Clip*>(node.get());
    if (!clip) throw ScenarioFailure(watchedLabel + " is not a clip (it has no frames)");
    if (c.until == Until::LABEL) {
        state = watchedLabel + " shows frame " + std::to_string(clip->currentFrame()) + " labelled \"" +
                clip->currentFrameLabel() + "\"";
        return clip->currentFrameLabel() == c.untilLabel;
    }
    // The wanted frame is worked out against this clip's frame count and must lie from 1 to that
    // count. Otherwise no number of clicks could reach it, so it fails at once.
    int want = c.untilFrame.resolve(clip->totalFrames());
    if (want < 1 || want > clip->totalFrames())
        throw ScenarioFailure(watchedLabel + " has " + std::to_string(clip->totalFrames()) + " frames, so no frame " +
                              c.untilFrame.text());
    state = watchedLabel + " stands on frame " + std::to_string(clip->currentFrame());
    return clip->currentFrame() == want;
}

// The condition is tested before each click, so a target already in the wanted state gets none.
// With maxClicks 3 it clicks in rounds 0, 1 and 2, tests a last time in round 3 and then throws
// "after 3 clicks".
void ScenarioRunner::clickUntil(const Command& c, const std::function<Ref()>& clickTarget, const std::string& clickLabel,
                                const std::function<Ref()>& watched, const std::string& watchedLabel, int maxClicks) {
    for (int clicks = 0;; ++clicks) {
        std::string state;
        if (untilHolds(c, watched, watchedLabel, state)) return;
        if (clicks >= maxClicks)
            throw ScenarioFailure("after " + std::to_string(clicks) + " clicks " + state);
        clickNode(clickTarget(), clickLabel);
    }
}

void ScenarioRunner::clickEach(const Command& c) {
    Ref container = resolve(c.paths[0]);
    // A copy of the child list: clicks may reorder or remove children, and the copied Refs keep
    // every piece valid and the order fixed.
    std::vector<Ref> pieces(container->children().begin(), container->children().end());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Ref piece = pieces[i];
        std::string label = c.paths[0].text + "/" + piece->name();
        // A puzzle that has completed stops taking clicks: the rest need no turning.
        auto done = [&] { return !container->onStage() || !takesClicks(*container); };
        if (done()) return;
        for (int clicks = 0;; ++clicks) {
            std::string state;
            // The piece's own condition comes first, then whether the whole puzzle is done, and
            // only then the limit. A last click that completes the puzzle therefore never counts
            // as too many. The limit applies to each piece separately.
            if (untilHolds(c, [piece] { return piece; }, label, state)) break;
            if (done()) return;
            if (clicks >= c.maxClicks) throw ScenarioFailure("after " + std::to_string(clicks) + " clicks " + state);
            clickNode(piece, label);
        }
    }
}

// Puts the pieces in their solved order as a player does: select the piece
// standing in the first wrong place, then click the one that belongs there.
void ScenarioRunner::unshuffle(const NodePath& path) {
    Ref container = resolve(path);
    std::vector<std::string> solution = _host.substitutionSolution(*container, path.text);
    // Each place needs exactly one name from the solution, so unequal counts could not be sorted
    // and are refused before the first click.
    if (solution.size() != container->numChildren())
        throw ScenarioFailure(path.text + " holds " + std::to_string(container->numChildren()) +
                              " pieces but the puzzle recorded " + std::to_string(solution.size()));
    // If a piece were left selected, the first click below would complete a pair with it and swap
    // the wrong two.
    if (Ref selected = _host.substitutionSelected(*container, path.text))
        clickNode(selected, path.text + "/" + selected->name());  // a second click on it lets it go
    // Places before i are already right, so the wanted piece is searched for after i only. With
    // the solution A, B, C and the pieces C, A, B, the first swap gives A, C, B and the second A,
    // B, C.
    for (std::size_t i = 0; i < solution.size(); ++i) {
        Ref here = container->childAt(i);
        if (!here) throw ScenarioFailure(path.text + " lost its pieces");
        if (here->name() == solution[i]) continue;
        Ref wanted;
        for (std::size_t j = i + 1; j < container->numChildren() && !wanted; ++j)
            if (container->childAt(j)->name() == solution[i]) wanted = container->childAt(j);
        if (!wanted) throw ScenarioFailure(path.text + " has no piece \"" + solution[i] + "\" left to put in place " +
                                           std::to_string(i));
        clickNode(here, path.text + "/" + here->name());
        clickNode(wanted, path.text + "/" + wanted->name());
        // Checks the swap through the tree itself. If the puzzle ignored a click, the loop would
        // otherwise go on from a wrong order.
        if (container->childAt(i) != wanted)
            throw ScenarioFailure("clicking " + here->name() + " then " + wanted->name() + " did not swap them");
    }
}

// --- time ----------------------------------------------------------------------

void ScenarioRunner::advanceTo(double t) {
    platform::TimerQueue& timers = _host.timers();
    while (auto next = timers.nextDueMs()) {
        if (*next > t) break;
        _pacer->advanceClockTo(*next);
    }
    _pacer->advanceClockTo(t);
}

// Lets game time run until no effect plays and only tolerated timers are left. The music may go
// on, since its end timer is allowed for in the count.
void ScenarioRunner::settle() {
    platform::TimerQueue& timers = _host.timers();
    const double deadline = timers.nowMs() + SETTLE_LIMIT_MS;
    while (true) {
        std::vector<uint64_t> effects = _host.playingEffects();
        // Every playing sound holds exactly one end timer; the music's is the
        // only one allowed to stay. Anything beyond that is a game timer.
        std::size_t soundTimers = effects.size() + (_host.musicEndMs() ? 1 : 0);
        // With music playing, no effects and a pacer that ignores none, one pending timer is the
        // music's and settle returns. A second one belongs to the game, so the clock moves on.
        if (effects.empty() && timers.pendingCount() <= soundTimers + _pacer->timersSettleIgnores()) return;
        std::optional<double> next = timers.nextDueMs();
        if (!next) throw ScenarioFailure("a sound is playing but nothing will end it");
        // Checked before the step, so the clock is never moved past the deadline. Timers that keep
        // setting new ones end here instead of looping forever.
        if (*next > deadline) {
            std::string what;
            if (const platform::AudioBackend* audio = _host.audio()) {
                // The host gives only the ids of the playing effects, so their class names are
                // looked up in the start log for the message.
                for (uint64_t id : effects)
                    for (auto& rec : audio->startLog())
                        if (rec.id == id) what += (what.empty() ? "" : ", ") + rec.className;
            }
            throw ScenarioFailure("still busy after " + formatNumber(SETTLE_LIMIT_MS / 60000) + " minutes of game time" +
                                  (what.empty() ? std::string(" (timers keep firing)") : " (playing " + what + ")"));
        }
        _pacer->advanceClockTo(*next);
    }
}

void ScenarioRunner::waitSound(const std::string& cls) {
    const platform::AudioBackend* audio = _host.audio();
    if (!audio) throw ScenarioFailure("there is no sound backend");
    std::optional<uint64_t> id;
    const auto& log = audio->startLog();
    // Searches from the newest start backwards and stops at the first match. Only the latest sound
    // of that class counts: if it has ended, the command fails even when an older one still plays.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (!classNameMatches(it->className, cls)) continue;
        if (audio->isPlaying(it->id)) id = it->id;
        break;
    }
    if (!id) throw ScenarioFailure("no sound " + cls + " is playing");
    platform::TimerQueue& timers = _host.timers();
    const double deadline = timers.nowMs() + SETTLE_LIMIT_MS;
    // Waits for this one start by its id, so a later start of the same class does not make the
    // wait longer.
    while (audio->isPlaying(*id)) {
        std::optional<double> next = timers.nextDueMs();
        if (!next) throw ScenarioFailure("sound " + cls + " is playing but nothing will end it");
        if (*next > deadline) throw ScenarioFailure("sound " + cls + " still plays after 10 minutes of game time");
        _pacer->advanceClockTo(*next);
    }
}

// Spends real time, not game time, so that other threads can finish their work and hand it over.
// The loop tests at its end, so even 0 ms gives a turn.
void ScenarioRunner::pump(double ms) {
    using Clock = std::chrono::steady_clock;
    auto end = Clock::now() + std::chrono::duration<double, std::milli>(ms);
    do {
        _host.pumpOnce();
        _host.mainThread().drain();
        // The short sleep leaves the processor to the threads being waited for.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (Clock::now() < end);
    // One more turn after the deadline takes in what was handed over during the last sleep.
    _host.pumpOnce();
    _host.mainThread().drain();
}

// --- monkey --------------------------------------------------------------------

std::string ScenarioRunner::checkTree() const {
    std::set<const runtime::DisplayNode*> seen;
    std::string broken;
    std::function<void(const runtime::DisplayNode&)> walk = [&](const runtime::DisplayNode& n) {
        for (const auto& child : n.children()) {
            // Once a fault is noted, the outer levels of the recursion stop here as well, so the
            // first description is not overwritten.
            if (!broken.empty()) return;
            if (!child) {
                broken = describeNode(&n) + " holds an empty child";
                return;
            }
            if (child->parent() != &n) {
                broken = describeNode(child.get()) + " is a child of " + describeNode(&n) + " but its parent is " +
                         describeNode(child->parent());
                return;
            }
            // The node is entered before its children are walked, which also ends the recursion if
            // the tree loops back on itself.
            if (!seen.insert(child.get()).second) {
                broken = describeNode(child.get()) + " is in the display tree twice";
                return;
            }
            walk(*child);
        }
    };
    walk(_host.stage());
    return broken;
}

// Clicks random points and checks the tree and the game's rules after each click, then again after
// a random wait. The first check catches what the click itself broke, the second what timers broke
// later. Messages carry the click's number and place.
void ScenarioRunner::monkey(int clicks, uint64_t seed) {
    std::mt19937_64 rng(seed);
    runtime::Stage& stage = _host.stage();
    std::uniform_real_distribution<double> px(0, stage.stageWidth()), py(0, stage.stageHeight()),
        wait(0, MONKEY_MAX_WAIT_MS);
    for (int i = 1; i <= clicks; ++i) {
        // Point and wait are drawn before the click, and nothing else uses rng, so the sequence
        // depends on the seed and the stage size and not on what the game does.
        runtime::Point p{px(rng), py(rng)};
        double ms = wait(rng);
        std::string where = "click " + std::to_string(i) + " of " + std::to_string(clicks) + " at (" +
                            formatNumber(std::round(p.x * 10) / 10) + ", " + formatNumber(std::round(p.y * 10) / 10) + ")";
        try {
            runtime::DisplayNode* target = stage.clickAt(p);
            std::string broken = checkTree();
            if (broken.empty()) broken = _host.checkGameInvariants();
            if (!broken.empty())
                throw ScenarioFailure(where + " on " + describeNode(target) + ": " + broken);
            advanceTo(_host.timers().nowMs() + ms);
            broken = checkTree();
            if (broken.empty()) broken = _host.checkGameInvariants();
            if (!broken.empty())
                throw ScenarioFailure(where + ", then " + formatNumber(std::round(ms)) + " ms: " + broken);
        } catch (const ScenarioFailure&) {
            throw;
        } catch (const std::exception& e) {
            throw ScenarioFailure(where + ": raised " + describeException(e));
        }
        _pacer->afterAction();
    }
    // A walkthrough the clicks opened ("Show me") is help laid over the game: it is
    // closed, as a player would close it, so the commands after the monkey speak to
    // the game beneath.
    if (Replay* replay = Replay::active(); replay && replay != _pacer) replay->close();
}

// --- entry points --------------------------------------------------------------

ScenarioResult runScenarioText(const std::string& text, ScenarioHost& host) {
    std::vector<Command> commands;
    try {
        commands = parseScenario(text);
    } catch (const ScenarioSyntaxError& e) {
        ScenarioResult r;
        r.failedLine = e.line();
        r.message = e.what();
        return r;
    }
    ScenarioRunner runner(host);
    return runner.run(commands);
}

// Returns nothing and sets why when the file cannot be opened or parsed. A file with no commands
// in it is left to parseScenario to judge.
std::optional<std::vector<Command>> loadScenarioFile(const std::string& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = file + ": cannot read the scenario file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return parseScenario(text.str());
    } catch (const ScenarioSyntaxError& e) {
        why = e.what();
        return std::nullopt;
    }
}

void printResult(const ScenarioResult& result, std::ostream& out) {
    out << result.message << "\n";
    for (const std::string& line : result.log) out << "  log: " << line << "\n";
}

// Returns the process's exit code: 0 when the scenario passed, 1 when it failed or could not be
// loaded or set up.
int runScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out) {
    std::string why;
    std::optional<std::vector<Command>> commands = loadScenarioFile(file, why);
    if (!commands) {
        out << why << "\n";
        return 1;
    }
    ScenarioResult result;
    try {
        HeadlessGame game(HeadlessGame::Options::from(options));
        // The runner refers to the game, so it is declared after it and destroyed before it. The
        // result lives outside the block and is printed once the game has been torn down.
        ScenarioRunner runner(game);
        result = runner.run(*commands);
    } catch (const std::exception& e) {
        // Setting up or tearing down the headless game failed, not a command.
        out << file << ": " << describeException(e) << "\n";
        return 1;
    }
    printResult(result, out);
    return result.passed ? 0 : 1;
}

int runScenarioFile(const std::string& file, const RunOptions& options) {
    // The text is collected first because the stream depends on the outcome: standard output for a
    // pass, standard error otherwise.
    std::ostringstream text;
    int code = runScenarioFile(file, options, text);
    (code == 0 ? std::cout : std::cerr) << text.str() << std::flush;
    return code;
}

}  // namespace app
