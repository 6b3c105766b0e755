// The `expect ...` and `mark` commands of the scenario runner.
#include "app/ScenarioFormat.h"
#include <cmath>
#include <sstream>

#include "app/ScenarioCommandsClick.h"
#include "app/ScenarioRunner.h"
#include "platform/Audio.h"
#include "runtime/Clip.h"
#include "runtime/Stage.h"

namespace app {

namespace {


// Joins the items for a failure message and cuts long lists: 20 items give the first 15, then ",
// ... (20 in all)". An empty list gives the text in none, so the message still reads as a
// sentence.
std::string listed(const std::vector<std::string>& items, const char* none) {
    if (items.empty()) return none;
    std::string s;
    constexpr std::size_t MAX_LISTED = 15;
    for (std::size_t i = 0; i < items.size() && i < MAX_LISTED; ++i) s += (i ? ", " : "") + items[i];
    if (items.size() > MAX_LISTED) s += ", ... (" + std::to_string(items.size()) + " in all)";
    return s;
}

// The limit itself still passes: only a difference larger than TOLERANCE throws. The text in what
// is the subject of the message, as in "the x of PATH is 3, not 4".
void near(const std::string& what, double actual, double expected) {
    if (std::abs(actual - expected) > ScenarioRunner::TOLERANCE)
        throw ScenarioFailure(what + " is " + formatNumber(actual) + ", not " + formatNumber(expected));
}

// The returned reference owns nothing, so the caller keeps its Ref to the node for as long as it
// uses the clip.
runtime::Clip& asClip(runtime::DisplayNode& node, const std::string& label) {
    auto* clip = dynamic_cast<runtime::Clip*>(&node);
    if (!clip) throw ScenarioFailure(label + " is not a clip (it has no frames)");
    return *clip;
}

}  // namespace

// The index is a length of the start log noted earlier, so the result holds just the sounds
// started after that moment, oldest first. Without an audio backend the list is empty.
std::vector<std::string> ScenarioRunner::soundsSince(std::size_t index) const {
    std::vector<std::string> out;
    if (const platform::AudioBackend* audio = _host.audio()) {
        const auto& log = audio->startLog();
        for (std::size_t i = index; i < log.size(); ++i) out.push_back(log[i].className);
    }
    return out;
}

// Runs one check: it returns when the expectation holds and throws ScenarioFailure with the actual
// state when it does not. path is null when the command carries no path, and the cases that use it
// do not test for that, so they count on the command having one.
void ScenarioRunner::expectation(const Command& c) {
    const NodePath* path = c.paths.empty() ? nullptr : &c.paths[0];
    const std::string name = c.words.empty() ? std::string() : c.words[0];
    bool aboutSounds = c.op == Op::EXPECT_PLAYED || c.op == Op::EXPECT_NOT_PLAYED ||
                       c.op == Op::EXPECT_PLAYED_SINCE_MARK || c.op == Op::EXPECT_PLAYED_ORDER;
    // Under a pacer that does not check sounds these expectations pass without looking at the log.
    // Progress checks are skipped in the same way below.
    if (aboutSounds && !_pacer->checksSounds()) return;
    bool aboutProgress = c.op == Op::EXPECT_FINISHED || c.op == Op::EXPECT_AVAILABLE || c.op == Op::EXPECT_SCREEN;
    if (aboutProgress && !_pacer->checksProgress()) return;
    switch (c.op) {
        case Op::EXPECT_CLICKABLE: {
            Ref node = resolve(*path);
            ClickPoint cp = clickPointFor(*node);
            if (!cp.point) throw ScenarioFailure(path->text + " cannot be clicked: " + cp.why);
            return;
        }
        case Op::EXPECT_NOT_CLICKABLE: {
            PathLookup r = lookup(*path);
            // A path that leads to no node satisfies this expectation, whereas EXPECT_CLICKABLE
            // uses resolve and fails on it.
            if (!r.node) return;  // nothing to click
            ClickPoint cp = clickPointFor(*r.node);
            if (cp.point)
                throw ScenarioFailure(path->text + " takes a click at (" + formatNumber(std::round(cp.point->x * 10) / 10) +
                                      ", " + formatNumber(std::round(cp.point->y * 10) / 10) + ")");
            return;
        }
        case Op::EXPECT_SHOWN: {
            std::string why;
            if (!isShown(*path, why)) throw ScenarioFailure(why);
            return;
        }
        case Op::EXPECT_HIDDEN: {
            std::string why;
            // isShown also answers false when the path finds no node, so a node that is gone
            // counts as hidden.
            if (isShown(*path, why)) throw ScenarioFailure(path->text + " is shown");
            return;
        }
        case Op::EXPECT_ALPHA: near("the alpha of " + path->text, resolve(*path)->alpha(), c.number); return;
        case Op::EXPECT_X: near("the x of " + path->text, resolve(*path)->x(), c.number); return;
        case Op::EXPECT_Y: near("the y of " + path->text, resolve(*path)->y(), c.number); return;
        case Op::EXPECT_ROTATION: {
            // Both sides are whole degrees from 0 to 359: a rotation of -90.3 rounds to -90 and
            // compares as 270.
            int deg = wholeDegrees(resolve(*path)->rotation());
            if (deg != c.untilDegrees)
                throw ScenarioFailure("the rotation of " + path->text + " is " + std::to_string(deg) + " degrees, not " +
                                      std::to_string(c.untilDegrees));
            return;
        }
        case Op::EXPECT_FRAME: {
            Ref node = resolve(*path);
            // The Ref in node keeps the clip alive while the reference from asClip is in use.
            runtime::Clip& clip = asClip(*node, path->text);
            if (clip.currentFrame() != static_cast<int>(c.number))
                throw ScenarioFailure(path->text + " stands on frame " + std::to_string(clip.currentFrame()) + " of " +
                                      std::to_string(clip.totalFrames()) + ", not " + formatNumber(c.number));
            return;
        }
        case Op::EXPECT_LABEL: {
            Ref node = resolve(*path);
            runtime::Clip& clip = asClip(*node, path->text);
            if (clip.currentFrameLabel() != name)
                throw ScenarioFailure(path->text + " shows frame " + std::to_string(clip.currentFrame()) + " labelled \"" +
                                      clip.currentFrameLabel() + "\", not \"" + name + "\"");
            return;
        }
        case Op::EXPECT_SCENE: {
            std::string scene = _host.activeSceneClass();
            if (!classNameMatches(scene, name))
                throw ScenarioFailure("the active scene is " + (scene.empty() ? std::string("none") : scene));
            return;
        }
        case Op::EXPECT_ITEM:
            if (!_host.hasItem(name)) throw ScenarioFailure("the inventory does not hold " + name);
            return;
        case Op::EXPECT_NO_ITEM:
            if (_host.hasItem(name)) throw ScenarioFailure("the inventory holds " + name);
            return;
        case Op::EXPECT_SELECTED: {
            std::string selected = _host.selectedItem();
            // The word none stands for an empty selection. Any other word must match the class
            // name of the selected item.
            bool ok = name == "none" ? selected.empty() : classNameMatches(selected, name);
            if (!ok) throw ScenarioFailure("the selection is " + (selected.empty() ? std::string("none") : selected));
            return;
        }
        case Op::EXPECT_PLAYED:
        case Op::EXPECT_NOT_PLAYED:
        case Op::EXPECT_PLAYED_SINCE_MARK: {
            if (c.op == Op::EXPECT_PLAYED_SINCE_MARK && !_haveMark) throw ScenarioFailure("there was no mark before");
            // The two starting points differ: execute moves _actionSoundStart forward at each
            // action, while _markSoundStart stays put until the next mark, so the latter can span
            // several commands.
            auto sounds = soundsSince(c.op == Op::EXPECT_PLAYED_SINCE_MARK ? _markSoundStart : _actionSoundStart);
            bool played = false;
            for (auto& s : sounds) played = played || classNameMatches(s, name);
            const char* when = c.op == Op::EXPECT_PLAYED_SINCE_MARK ? "since the mark" : "during the last command";
            // The right side is the wanted answer: false for EXPECT_NOT_PLAYED, true for the other
            // two. One comparison thus covers a missing sound and an unwanted one.
            if (played != (c.op != Op::EXPECT_NOT_PLAYED))
                throw ScenarioFailure(std::string(played ? "it was played " : "it was not played ") + when +
                                      " (played: " + listed(sounds, "nothing") + ")");
            return;
        }
        case Op::EXPECT_PLAYED_ORDER: {
            auto sounds = soundsSince(_actionSoundStart);
            // Looks for the words as a subsequence of the sounds. With the words A, B the log A,
            // C, B takes want to 2 and passes, while B, A stops at 1 and reports B. One sound
            // moves want by at most one, so a word given twice needs two starts.
            std::size_t want = 0;
            for (auto& s : sounds)
                if (want < c.words.size() && classNameMatches(s, c.words[want])) ++want;
            if (want < c.words.size())
                throw ScenarioFailure(c.words[want] + " was not played in that order during the last command (played: " +
                                      listed(sounds, "nothing") + ")");
            return;
        }
        case Op::MARK: {
            const platform::AudioBackend* audio = _host.audio();
            // Resolve every path first, so a failing mark changes nothing.
            std::vector<std::pair<std::string, runtime::Point>> positions;
            for (const NodePath& p : c.paths) {
                Ref node = resolve(p);
                positions.push_back({p.text, {node->x(), node->y()}});
            }
            // With no audio backend the mark stands at 0, and soundsSince then returns nothing
            // anyway.
            _markSoundStart = audio ? audio->startLog().size() : 0;
            _haveMark = true;
            // Positions are stored under the path's text. Marking the same text again replaces its
            // point, and marks under other texts stay.
            for (auto& [text, pt] : positions) _marked[text] = pt;
            return;
        }
        case Op::EXPECT_MOVED: {
            // The lookup is by text, so the path must be spelled as it was in the mark command,
            // even if another spelling leads to the same node.
            auto it = _marked.find(path->text);
            if (it == _marked.end()) throw ScenarioFailure("no mark named " + path->text);
            Ref node = resolve(*path);
            // The offset is taken from the marked position and each axis is held to the tolerance
            // by itself. The values are the node's own x and y, so a move of its parent does not
            // show here.
            double dx = node->x() - it->second.x, dy = node->y() - it->second.y;
            if (std::abs(dx - c.number) > TOLERANCE || std::abs(dy - c.number2) > TOLERANCE)
                throw ScenarioFailure(path->text + " moved by (" + formatNumber(dx) + ", " + formatNumber(dy) + "), not (" + formatNumber(c.number) +
                                      ", " + formatNumber(c.number2) + ")");
            return;
        }
        case Op::EXPECT_OPENED:
        case Op::EXPECT_NOT_OPENED: {
            auto all = _host.openedLinks();
            // Keeps the links opened since the last action began. The min holds the start inside
            // the list, so the iterator range stays valid even if the list is now shorter than it
            // was then.
            std::vector<std::string> links(all.begin() + static_cast<std::ptrdiff_t>(std::min(_actionLinkStart, all.size())),
                                           all.end());
            if (c.op == Op::EXPECT_NOT_OPENED) {
                if (!links.empty()) throw ScenarioFailure("the last command opened " + listed(links, ""));
                return;
            }
            for (auto& l : links)
                if (l.rfind(name, 0) == 0) return;
            throw ScenarioFailure("the last command opened " + listed(links, "no link"));
        }
        case Op::EXPECT_SCREEN: {
            runtime::DisplayNode* container = _host.screenContainer();
            if (!container) throw ScenarioFailure("there is no screen container (the game has not started)");
            if (container->numChildren() == 0) throw ScenarioFailure("the screen container is empty");
            // The last child is the one in front, so it is the screen the player sees on top.
            runtime::DisplayNode* top = container->childAt(container->numChildren() - 1).get();
            if (!classMatches(*top, name))
                throw ScenarioFailure("the top screen is " + (top->className().empty() ? describeNode(top) : top->className()));
            return;
        }
        case Op::EXPECT_LEVEL: {
            int level = _host.currentLevel();
            if (level != static_cast<int>(c.number))
                throw ScenarioFailure(level > 0 ? "the room on show is level " + std::to_string(level) : "no room is on show");
            return;
        }
        case Op::EXPECT_ROOM_FINISHED:
        case Op::EXPECT_ROOM_NOT_FINISHED: {
            int n = _host.roomFinishedCount();
            // Exactly one announcement is wanted: a room that announces it twice fails here just
            // as one that never does.
            if (c.op == Op::EXPECT_ROOM_FINISHED && n != 1)
                throw ScenarioFailure("the room announced \"roomFinished\" " + std::to_string(n) + " times");
            if (c.op == Op::EXPECT_ROOM_NOT_FINISHED && n != 0)
                throw ScenarioFailure("the room announced \"roomFinished\" " + std::to_string(n) + " times");
            return;
        }
        case Op::EXPECT_FINISHED:
            if (!_host.levelFinished(static_cast<int>(c.number)))
                throw ScenarioFailure("the progress record does not have level " + formatNumber(c.number) + " finished");
            return;
        case Op::EXPECT_AVAILABLE:
            if (!_host.levelAvailable(static_cast<int>(c.number)))
                throw ScenarioFailure("the progress record does not have level " + formatNumber(c.number) + " available");
            return;
        default:
            // Reached by an op that neither execute nor this switch handles. Throwing keeps such a
            // command from passing as a check that held.
            throw ScenarioFailure("the runner cannot run this command");
    }
}

}  // namespace app
