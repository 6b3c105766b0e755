#pragma once
// The scenario language: one command a line, parsed in full before anything
// runs so a typo on line 40 is reported before line 1 has clicked anything.
// Blank lines and lines starting with '#' are ignored. Words are separated by
// spaces; a word in double quotes may contain spaces ("" is the empty word).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/NodePath.h"

namespace app {

enum class Op {
    TARGET, SEED, SOUNDS, MUSIC, START_TITLE, START_LEVEL,
    CLICK, CLICK_EACH, UNSHUFFLE, TAP,
    WAIT, SETTLE, WAIT_SOUND, ADVERT, FINISH_ROOM, PUMP,
    EXPECT_CLICKABLE, EXPECT_NOT_CLICKABLE, EXPECT_SHOWN, EXPECT_HIDDEN,
    EXPECT_ALPHA, EXPECT_FRAME, EXPECT_LABEL, EXPECT_ROTATION, EXPECT_X, EXPECT_Y,
    EXPECT_SCENE, EXPECT_ITEM, EXPECT_NO_ITEM, EXPECT_SELECTED,
    EXPECT_PLAYED, EXPECT_NOT_PLAYED, EXPECT_PLAYED_ORDER, EXPECT_PLAYED_SINCE_MARK,
    MARK, EXPECT_MOVED, EXPECT_OPENED, EXPECT_NOT_OPENED, EXPECT_SCREEN, EXPECT_LEVEL,
    EXPECT_ROOM_FINISHED, EXPECT_ROOM_NOT_FINISHED, EXPECT_FINISHED, EXPECT_AVAILABLE,
    SHOT, MONKEY,
    REVEAL, EXPECT_REVEALED, EXPECT_NOT_REVEALED,
};

// What `click PATH until-...` waits for.
enum class Until { NONE, LABEL, ROTATION, FRAME, SHOWN, HIDDEN };

// A frame as `until-frame` names it: a number, `last` or `last-1`.
struct FrameSpec {
    enum class Kind { NUMBER, LAST, LAST_MINUS_ONE } kind = Kind::NUMBER;
    int number = 1;
    int resolve(int totalFrames) const;
    std::string text() const;
};

enum class AdvertMode { READY, UNREADY, FAILING };

struct Command {
    int line = 0;
    std::string text;  // the line as written, trimmed
    Op op = Op::SETTLE;

    std::vector<NodePath> paths;     // PATH, or every PATH of `mark`
    std::vector<std::string> words;  // NAME(s), label, prefix, file, store target
    double number = 0;               // MS, V, N, level; DX of `expect moved`
    double number2 = 0;              // DY of `expect moved`
    bool on = false;                 // sounds / music / reveal on
    AdvertMode advert = AdvertMode::READY;

    // click ... until-*
    Until until = Until::NONE;
    std::string untilLabel;
    int untilDegrees = 0;  // also the DEG of `expect rotation`
    FrameSpec untilFrame;
    std::optional<NodePath> untilPath;  // `of PATH2`, or the PATH2 of until-shown / until-hidden
    int maxClicks = 20;

    std::optional<uint64_t> seed;  // `seed S`, `monkey N seed S`

    // The text of the nearest `#` line above (without the '#'), which names the
    // step this command belongs to; startsCaption on the first command under it.
    std::string caption;
    bool startsCaption = false;

    // Expectations and marks only look; every other command is an action, and
    // `expect played` / `expect opened` look at the most recent action.
    bool isAction() const;
};

class ScenarioSyntaxError : public std::runtime_error {
public:
    ScenarioSyntaxError(int line, std::string text, std::string why);
    int line() const { return _line; }
    const std::string& commandText() const { return _text; }
    const std::string& why() const { return _why; }

private:
    int _line;
    std::string _text;
    std::string _why;
};

// Splits a line into words; throws std::invalid_argument on an unclosed quote.
std::vector<std::string> splitWords(const std::string& line);

// Parses one command line (already known not to be blank or a comment).
// Throws ScenarioSyntaxError.
Command parseCommand(int line, const std::string& text);

// Parses a whole scenario; throws ScenarioSyntaxError for the first bad line,
// including a `target` or `seed` after the game has started.
std::vector<Command> parseScenario(const std::string& text);

}  // namespace app
