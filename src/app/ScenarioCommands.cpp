/*
 * Turns scenario text into a list of Command values without running any of them. parseScenario
 * walks the lines, keeps track of the caption and of whether the game has started, and hands each
 * command line to parseCommand. That splits the line into words and reads them from left to right
 * through a Words cursor, with small converters checking each value. A converter throws Bad with
 * the reason alone, and parseCommand rethrows it as a ScenarioSyntaxError carrying the line number
 * and text. Words left over after a command are an error too.
 */
#include "app/ScenarioCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace app {

namespace {

// Thrown inside the parser; parseCommand adds the line and the text.
struct Bad {
    std::string why;
};

// A cursor over the words of one line: next() moves it forward, peek() does not. peek() has no
// bounds check, so ask done() first.
class Words {
public:
    explicit Words(std::vector<std::string> w) : _w(std::move(w)) {}
    bool done() const { return _i >= _w.size(); }
    std::size_t left() const { return _w.size() - _i; }
    const std::string& peek() const { return _w[_i]; }
    // The argument completes the message "missing ...". Callers pass "" where they already know
    // that a word is left.
    std::string next(const char* what) {
        if (done()) throw Bad{std::string("missing ") + what};
        return _w[_i++];
    }
    // Called once a command has taken its words, so that "settle now" is refused instead of
    // quietly dropping "now".
    void end() {
        if (!done()) throw Bad{"unexpected \"" + _w[_i] + "\""};
    }

private:
    std::vector<std::string> _w;
    std::size_t _i = 0;
};

double toNumber(const std::string& s, const char* what) {
    const char* b = s.c_str();
    char* e = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    double v = std::strtod(b, &e);
    // The empty word needs its own test: strtod stops at once on the terminator, which would
    // otherwise pass as 0. The test on *e refuses trailing text such as "12px", and isfinite
    // refuses "inf" and "nan", which strtod accepts.
    if (s.empty() || *e != '\0' || errno == ERANGE || !std::isfinite(v))
        throw Bad{std::string(what) + " must be a number, not \"" + s + "\""};
    return v;
}

// Works like toNumber but in base 10 and without fractions: "1.5" stops at the dot and is refused.
long long toInteger(const std::string& s, const char* what) {
    const char* b = s.c_str();
    char* e = nullptr;
    errno = 0;
    long long v = std::strtoll(b, &e, 10);
    if (s.empty() || *e != '\0' || errno == ERANGE)
        throw Bad{std::string(what) + " must be a whole number, not \"" + s + "\""};
    return v;
}

double toDuration(const std::string& s) {
    double ms = toNumber(s, "the time in milliseconds");
    if (ms < 0) throw Bad{"the time in milliseconds cannot be negative"};
    return ms;
}

int toCount(const std::string& s, const char* what) {
    long long n = toInteger(s, what);
    // The range is tested on the long long, before the cast to int could change the value.
    if (n < 1 || n > 1000000) throw Bad{std::string(what) + " must be between 1 and 1000000"};
    return static_cast<int>(n);
}

uint64_t toSeed(const std::string& s) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would turn into the largest
    // seed. The sign is therefore refused before the conversion.
    if (s.empty() || s[0] == '-') throw Bad{"the seed must be a whole number of zero or more, not \"" + s + "\""};
    const char* b = s.c_str();
    char* e = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(b, &e, 10);
    if (*e != '\0' || errno == ERANGE) throw Bad{"the seed must be a whole number of zero or more, not \"" + s + "\""};
    return v;
}

// A bad path is reported with the reason that NodePath::parse gives.
NodePath toPath(const std::string& s) {
    std::string why;
    auto p = NodePath::parse(s, &why);
    if (!p) throw Bad{why};
    return *p;
}

bool toOnOff(const std::string& s) {
    if (s == "on") return true;
    if (s == "off") return false;
    throw Bad{"expected on or off, not \"" + s + "\""};
}

int toLevel(const std::string& s) {
    long long n = toInteger(s, "the level");
    if (n < 1 || n > 18) throw Bad{"the level must be between 1 and 18"};
    return static_cast<int>(n);
}

// `last` and `last-1` stay symbolic here, because the number of frames is only known when
// FrameSpec::resolve is called with it.
FrameSpec toFrame(const std::string& s) {
    FrameSpec f;
    if (s == "last") f.kind = FrameSpec::Kind::LAST;
    else if (s == "last-1") f.kind = FrameSpec::Kind::LAST_MINUS_ONE;
    else {
        long long n = toInteger(s, "the frame");
        if (n < 1) throw Bad{"frames are numbered from 1"};
        f.number = static_cast<int>(n);
    }
    return f;
}

int toDegrees(const std::string& s) {
    long long n = toInteger(s, "the rotation (whole degrees)");
    // Brings the angle into 0..359. The remainder keeps the sign in C++, so 360 is added before
    // the second one: -90 gives -90, then 270, and stays 270, while 450 gives 90, then 450, and
    // ends as 90.
    return static_cast<int>(((n % 360) + 360) % 360);
}

// click PATH [until-... V] [of PATH2] [max N], or click each PATH until-label|until-rotation V [max N]
void parseClick(Words& w, Command& c) {
    // left() still counts `each` itself, so it is the keyword only when another word follows. A
    // lone `click each` reads "each" as the path.
    bool each = !w.done() && w.peek() == "each" && w.left() > 1;
    if (each) {
        w.next("");
        c.op = Op::CLICK_EACH;
    }
    c.paths.push_back(toPath(w.next("the path to click")));
    bool sawOf = false, sawMax = false;
    // The clauses may come in any order after the path, so the rules on combining them wait until
    // the loop has read them all.
    while (!w.done()) {
        std::string key = w.next("");
        // Testing the prefix first lets a misspelt condition be reported as unknown, and catches a
        // second condition whatever its kind.
        if (key.rfind("until-", 0) == 0) {
            if (c.until != Until::NONE) throw Bad{"only one until-... condition is allowed"};
            if (key == "until-label") {
                c.until = Until::LABEL;
                c.untilLabel = w.next("the frame label after until-label");
            } else if (key == "until-rotation") {
                c.until = Until::ROTATION;
                c.untilDegrees = toDegrees(w.next("the rotation after until-rotation"));
            } else if (key == "until-frame" && !each) {
                c.until = Until::FRAME;
                c.untilFrame = toFrame(w.next("the frame after until-frame"));
            } else if ((key == "until-shown" || key == "until-hidden") && !each) {
                c.until = key == "until-shown" ? Until::SHOWN : Until::HIDDEN;
                // The joined message is a temporary that lives until the end of the whole
                // statement, so the pointer stays valid inside next().
                c.untilPath = toPath(w.next(("the path after " + key).c_str()));
            } else {
                throw Bad{each ? "click each takes until-label or until-rotation, not " + key
                               : "unknown condition " + key};
            }
        } else if (key == "of" && !each) {
            if (sawOf) throw Bad{"\"of\" given twice"};
            sawOf = true;
            c.untilPath = toPath(w.next("the path after \"of\""));
        } else if (key == "max") {
            if (sawMax) throw Bad{"\"max\" given twice"};
            sawMax = true;
            c.maxClicks = toCount(w.next("the number after \"max\""), "the most clicks");
        } else {
            throw Bad{"unexpected \"" + key + "\""};
        }
    }
    if (each && c.until == Until::NONE) throw Bad{"click each needs until-label L or until-rotation DEG"};
    // maxClicks has a default of 20, so its value cannot tell whether `max` was written; the flags
    // can.
    if (c.until == Until::NONE && (sawOf || sawMax)) throw Bad{"\"of\" and \"max\" need an until-... condition"};
    // `of` and until-shown or until-hidden store their path in the same untilPath, so the later
    // one would replace the earlier.
    if (sawOf && (c.until == Until::SHOWN || c.until == Until::HIDDEN))
        throw Bad{"until-shown and until-hidden already name the node to watch; \"of\" does not apply"};
}

// Looks the expectation up in tables grouped by the arguments it takes: a path, a path and a
// number, a name, nothing, or a level. Those with arguments of their own are handled between the
// lookups. To add one of an existing shape, add it to that table; a new shape needs its own
// branch.
void parseExpect(Words& w, Command& c) {
    std::string what = w.next("what to expect");
    auto path = [&] { return toPath(w.next("a path")); };
    static const std::map<std::string, Op> PATH_ONLY = {
        {"clickable", Op::EXPECT_CLICKABLE}, {"not-clickable", Op::EXPECT_NOT_CLICKABLE},
        {"shown", Op::EXPECT_SHOWN}, {"hidden", Op::EXPECT_HIDDEN},
        {"revealed", Op::EXPECT_REVEALED}, {"not-revealed", Op::EXPECT_NOT_REVEALED}};
    static const std::map<std::string, Op> PATH_NUMBER = {
        {"alpha", Op::EXPECT_ALPHA}, {"x", Op::EXPECT_X}, {"y", Op::EXPECT_Y}};
    static const std::map<std::string, Op> ONE_NAME = {
        {"scene", Op::EXPECT_SCENE}, {"item", Op::EXPECT_ITEM}, {"no-item", Op::EXPECT_NO_ITEM},
        {"selected", Op::EXPECT_SELECTED}, {"played", Op::EXPECT_PLAYED}, {"not-played", Op::EXPECT_NOT_PLAYED},
        {"played-since-mark", Op::EXPECT_PLAYED_SINCE_MARK}, {"opened", Op::EXPECT_OPENED},
        {"screen", Op::EXPECT_SCREEN}};
    static const std::map<std::string, Op> NOTHING = {
        {"not-opened", Op::EXPECT_NOT_OPENED}, {"room-finished", Op::EXPECT_ROOM_FINISHED},
        {"room-not-finished", Op::EXPECT_ROOM_NOT_FINISHED}};
    static const std::map<std::string, Op> LEVEL = {
        {"level", Op::EXPECT_LEVEL}, {"finished", Op::EXPECT_FINISHED}, {"available", Op::EXPECT_AVAILABLE}};

    if (auto it = PATH_ONLY.find(what); it != PATH_ONLY.end()) {
        c.op = it->second;
        c.paths.push_back(path());
    } else if (auto it = PATH_NUMBER.find(what); it != PATH_NUMBER.end()) {
        c.op = it->second;
        c.paths.push_back(path());
        c.number = toNumber(w.next("the value"), "the value");
    } else if (what == "frame") {
        c.op = Op::EXPECT_FRAME;
        c.paths.push_back(path());
        long long n = toInteger(w.next("the frame"), "the frame");
        // Frames count from 1, so 0 is refused here as it is for until-frame.
        if (n < 1) throw Bad{"frames are numbered from 1"};
        c.number = static_cast<double>(n);
    } else if (what == "label") {
        c.op = Op::EXPECT_LABEL;
        c.paths.push_back(path());
        c.words.push_back(w.next("the frame label"));
    } else if (what == "rotation") {
        c.op = Op::EXPECT_ROTATION;
        c.paths.push_back(path());
        // Stored in the field that until-rotation uses and normalised in the same way, so -90 and
        // 270 expect the same rotation.
        c.untilDegrees = toDegrees(w.next("the rotation"));
    } else if (what == "moved") {
        c.op = Op::EXPECT_MOVED;
        c.paths.push_back(path());
        c.number = toNumber(w.next("DX"), "DX");
        c.number2 = toNumber(w.next("DY"), "DY");
    } else if (auto it = ONE_NAME.find(what); it != ONE_NAME.end()) {
        c.op = it->second;
        c.words.push_back(w.next("a name"));
    } else if (what == "played-order") {
        // Takes every remaining word as a sound name, in the order written, and needs at least
        // one.
        c.op = Op::EXPECT_PLAYED_ORDER;
        while (!w.done()) c.words.push_back(w.next(""));
        if (c.words.empty()) throw Bad{"missing the sound names"};
    } else if (auto it = NOTHING.find(what); it != NOTHING.end()) {
        c.op = it->second;
    } else if (auto it = LEVEL.find(what); it != LEVEL.end()) {
        c.op = it->second;
        c.number = toLevel(w.next("the level"));
    } else {
        throw Bad{"unknown expectation \"" + what + "\""};
    }
    w.end();
}

}  // namespace

// With 12 frames, `last` gives 12 and `last-1` gives 11; a plain number comes back as it is,
// without regard to the total.
int FrameSpec::resolve(int totalFrames) const {
    switch (kind) {
        case Kind::LAST: return totalFrames;
        case Kind::LAST_MINUS_ONE: return totalFrames - 1;
        case Kind::NUMBER: break;
    }
    return number;
}

std::string FrameSpec::text() const {
    switch (kind) {
        case Kind::LAST: return "last";
        case Kind::LAST_MINUS_ONE: return "last-1";
        case Kind::NUMBER: break;
    }
    return std::to_string(number);
}

// Ops not listed here count as non-actions, so a new action must be added to the list by hand.
bool Command::isAction() const {
    switch (op) {
        case Op::TARGET: case Op::SEED: case Op::SOUNDS: case Op::MUSIC: case Op::START_TITLE:
        case Op::START_LEVEL: case Op::CLICK: case Op::CLICK_EACH: case Op::UNSHUFFLE: case Op::TAP:
        case Op::WAIT: case Op::SETTLE: case Op::WAIT_SOUND: case Op::ADVERT: case Op::FINISH_ROOM:
        case Op::PUMP: case Op::SHOT: case Op::MONKEY:
            return true;
        default:
            return false;
    }
}

ScenarioSyntaxError::ScenarioSyntaxError(int line, std::string text, std::string why)
    : std::runtime_error("line " + std::to_string(line) + ": " + text + ": " + why),
      _line(line), _text(std::move(text)), _why(std::move(why)) {}

// Spaces and tabs separate words, and a run of them counts as one gap. For example, expect label
// door "half open" gives four words, the last without its quotes.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string word;
        if (line[i] == '"') {
            // There is no escape character: the next quote closes the word. Two quotes in a row
            // give an empty word, which is kept.
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw std::invalid_argument("unclosed quote");
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
            // Without this, "ab"cd would be split into two words with no space between them.
            if (i < n && line[i] != ' ' && line[i] != '\t') throw std::invalid_argument("a quoted word must end at a space");
        } else {
            // A quote inside an unquoted word is an ordinary character and does not start a quoted
            // part.
            std::size_t end = i;
            while (end < n && line[end] != ' ' && line[end] != '\t') ++end;
            word = line.substr(i, end - i);
            i = end;
        }
        out.push_back(std::move(word));
    }
    return out;
}

// The first word picks the branch, and each branch fills only the Command fields its verb uses,
// leaving the rest at their defaults.
Command parseCommand(int line, const std::string& text) {
    Command c;
    c.line = line;
    c.text = text;
    try {
        std::vector<std::string> words;
        try {
            words = splitWords(text);
        } catch (const std::invalid_argument& e) {
            // Changed to Bad so that the outer handler adds the line and text to splitting errors
            // as well.
            throw Bad{e.what()};
        }
        Words w(std::move(words));
        std::string verb = w.next("a command");
        if (verb == "target") {
            c.op = Op::TARGET;
            std::string t = w.next("the store target");
            // The names are compared exactly, including upper and lower case.
            if (t != "ios" && t != "googlePlay" && t != "amazonFree" && t != "amazonPremium")
                throw Bad{"unknown store target \"" + t + "\" (ios, googlePlay, amazonFree or amazonPremium)"};
            c.words.push_back(t);
        } else if (verb == "seed") {
            c.op = Op::SEED;
            c.seed = toSeed(w.next("the seed"));
        } else if (verb == "sounds" || verb == "music" || verb == "reveal") {
            c.op = verb == "sounds" ? Op::SOUNDS : verb == "music" ? Op::MUSIC : Op::REVEAL;
            c.on = toOnOff(w.next("on or off"));
        } else if (verb == "start") {
            std::string what = w.next("title or level N");
            if (what == "title") c.op = Op::START_TITLE;
            else if (what == "level") {
                c.op = Op::START_LEVEL;
                c.number = toLevel(w.next("the level number"));
            } else throw Bad{"start takes title or level N, not \"" + what + "\""};
        } else if (verb == "click") {
            c.op = Op::CLICK;
            parseClick(w, c);
        } else if (verb == "unshuffle" || verb == "tap") {
            c.op = verb == "tap" ? Op::TAP : Op::UNSHUFFLE;
            c.paths.push_back(toPath(w.next("a path")));
        } else if (verb == "wait" || verb == "pump") {
            c.op = verb == "wait" ? Op::WAIT : Op::PUMP;
            c.number = toDuration(w.next("the time in milliseconds"));
        } else if (verb == "settle") {
            c.op = Op::SETTLE;
        } else if (verb == "wait-sound") {
            c.op = Op::WAIT_SOUND;
            c.words.push_back(w.next("the sound's class"));
        } else if (verb == "advert") {
            c.op = Op::ADVERT;
            std::string m = w.next("ready, unready or failing");
            if (m == "ready") c.advert = AdvertMode::READY;
            else if (m == "unready") c.advert = AdvertMode::UNREADY;
            else if (m == "failing") c.advert = AdvertMode::FAILING;
            else throw Bad{"advert takes ready, unready or failing, not \"" + m + "\""};
        } else if (verb == "finish-room") {
            c.op = Op::FINISH_ROOM;
        } else if (verb == "expect") {
            parseExpect(w, c);
        } else if (verb == "mark") {
            c.op = Op::MARK;
            while (!w.done()) c.paths.push_back(toPath(w.next("")));
        } else if (verb == "shot") {
            c.op = Op::SHOT;
            c.words.push_back(w.next("the file to write"));
            // A quoted empty word gets past next(), which only checks that a word is there.
            if (c.words[0].empty()) throw Bad{"the file name is empty"};
        } else if (verb == "monkey") {
            c.op = Op::MONKEY;
            c.number = toCount(w.next("the number of clicks"), "the number of clicks");
            // The seed is optional; without it c.seed stays unset, which differs from a seed of 0.
            if (!w.done()) {
                std::string key = w.next("");
                if (key != "seed") throw Bad{"unexpected \"" + key + "\" (monkey N [seed S])"};
                c.seed = toSeed(w.next("the seed"));
            }
        } else {
            throw Bad{"unknown command"};
        }
        // Shared by all the verbs, so a new branch needs no check of its own for extra words.
        w.end();
    } catch (const Bad& bad) {
        throw ScenarioSyntaxError(line, text, bad.why);
    }
    return c;
}

// Stops at the first bad line by letting the exception through, so the caller gets either the
// whole list or nothing.
std::vector<Command> parseScenario(const std::string& text) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool started = false;
    std::string caption;
    bool captionChanged = false;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in errors match the
        // lines of the text.
        ++line;
        // getline leaves the carriage return of a CRLF line ending in place.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t b = raw.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        std::size_t e = raw.find_last_not_of(" \t");
        std::string trimmed = raw.substr(b, e - b + 1);
        if (trimmed[0] == '#') {
            // A comment names the step the commands below it make (the replay's caption).
            std::size_t t = trimmed.find_first_not_of("# \t");
            std::string text = t == std::string::npos ? std::string() : trimmed.substr(t);
            // A bare "#" leaves the current caption alone. Of several comments in a row the last
            // one wins, and "## Open the box" gives "Open the box".
            if (!text.empty()) {
                caption = text;
                captionChanged = true;
            }
            continue;
        }
        Command c = parseCommand(line, trimmed);
        c.caption = caption;
        // Only the first command after a new caption gets the flag; the commands after it carry
        // the same caption without it.
        c.startsCaption = captionChanged;
        captionChanged = false;
        // Judged by the op, so the seed of a `monkey` command is still allowed after the start.
        if ((c.op == Op::TARGET || c.op == Op::SEED) && started)
            throw ScenarioSyntaxError(line, trimmed, "only allowed before start");
        if (c.op == Op::START_TITLE || c.op == Op::START_LEVEL) started = true;
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
