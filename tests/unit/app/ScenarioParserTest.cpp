// The scenario language: what each line means, and which lines are refused
// (with the line number) before anything runs.
#include <gtest/gtest.h>

#include "app/ScenarioCommands.h"

using app::Command;
using app::Op;
using app::Until;

namespace {

Command parse(const std::string& line) { return app::parseCommand(7, line); }

// Turns both outcomes into a string, so that one comparison covers the refused and the accepted
// scripts.
std::string syntaxError(const std::string& text) {
    try {
        app::parseScenario(text);
    } catch (const app::ScenarioSyntaxError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(ScenarioParser, EveryCommandOfTheLanguageParses) {
    struct Case {
        const char* line;
        Op op;
    };
    // A plain click and a click with a condition share one operation, but "click each" has its
    // own: there "each" is read as part of the command and not as a path. Commands with optional
    // arguments, such as mark, appear in both forms.
    const Case cases[] = {
        {"target amazonPremium", Op::TARGET}, {"seed 42", Op::SEED}, {"sounds off", Op::SOUNDS},
        {"music on", Op::MUSIC}, {"start title", Op::START_TITLE}, {"start level 18", Op::START_LEVEL},
        {"click Cover/play", Op::CLICK}, {"click SceneMain/dial until-label open of SceneMain/lock max 8", Op::CLICK},
        {"click each Puzzle until-rotation 0", Op::CLICK_EACH}, {"unshuffle SceneTiles/tiles", Op::UNSHUFFLE},
        {"tap SceneMain/_door", Op::TAP}, {"wait 400", Op::WAIT}, {"settle", Op::SETTLE},
        {"wait-sound SoundChestOpen", Op::WAIT_SOUND}, {"advert failing", Op::ADVERT},
        {"finish-room", Op::FINISH_ROOM}, {"pump 250", Op::PUMP},
        {"expect clickable back", Op::EXPECT_CLICKABLE}, {"expect not-clickable modal-back", Op::EXPECT_NOT_CLICKABLE},
        {"expect shown Cover/play", Op::EXPECT_SHOWN}, {"expect hidden SceneMain/_open", Op::EXPECT_HIDDEN},
        {"expect alpha A 0.5", Op::EXPECT_ALPHA}, {"expect frame A/b 3", Op::EXPECT_FRAME},
        {"expect label A/b open", Op::EXPECT_LABEL}, {"expect rotation A -90", Op::EXPECT_ROTATION},
        {"expect x A 12.5", Op::EXPECT_X}, {"expect y A -3", Op::EXPECT_Y}, {"expect scene SceneDesk", Op::EXPECT_SCENE},
        {"expect item ItemKey", Op::EXPECT_ITEM}, {"expect no-item ItemKey", Op::EXPECT_NO_ITEM},
        {"expect selected none", Op::EXPECT_SELECTED}, {"expect played Click", Op::EXPECT_PLAYED},
        {"expect not-played Click", Op::EXPECT_NOT_PLAYED}, {"expect played-order A B C", Op::EXPECT_PLAYED_ORDER},
        {"expect played-since-mark A", Op::EXPECT_PLAYED_SINCE_MARK}, {"mark", Op::MARK}, {"mark A B/c", Op::MARK},
        {"expect moved A/b 10 -5", Op::EXPECT_MOVED}, {"expect opened https://", Op::EXPECT_OPENED},
        {"expect not-opened", Op::EXPECT_NOT_OPENED}, {"expect screen Cover", Op::EXPECT_SCREEN},
        {"expect level 4", Op::EXPECT_LEVEL}, {"expect room-finished", Op::EXPECT_ROOM_FINISHED},
        {"expect room-not-finished", Op::EXPECT_ROOM_NOT_FINISHED}, {"expect finished 3", Op::EXPECT_FINISHED},
        {"expect available 4", Op::EXPECT_AVAILABLE}, {"shot out/title.png", Op::SHOT},
        {"monkey 200 seed 9", Op::MONKEY},
    };
    // Besides the operation, a command must keep its line number and its text unchanged, since
    // failure messages quote both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Command cmd = parse(c.line);
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 7);
        EXPECT_EQ(cmd.text, c.line);
    }
}

TEST(ScenarioParser, ClickConditionsKeepTheirArguments) {
    Command a = parse("click SceneMain/dial until-label open of SceneMain/lock max 8");
    EXPECT_EQ(a.until, Until::LABEL);
    EXPECT_EQ(a.untilLabel, "open");
    // The path is optional, as a condition may be about the clicked node itself. ASSERT stops the
    // test here, before the dereference below.
    ASSERT_TRUE(a.untilPath);
    EXPECT_EQ(a.untilPath->text, "SceneMain/lock");
    EXPECT_EQ(a.maxClicks, 8);

    Command b = parse("click Wheel until-rotation -90");
    EXPECT_EQ(b.until, Until::ROTATION);
    // -90 + 360 = 270, so a script may write either angle for the same position.
    EXPECT_EQ(b.untilDegrees, 270);  // modulo 360
    EXPECT_EQ(b.maxClicks, 20);      // the default

    Command f = parse("click Box/lid until-frame last-1");
    // "last" depends on the clip, so the frame is kept in symbolic form until resolve() is given
    // the frame count. With 5 frames, last-1 gives 4, last gives 5 and a plain 2 stays 2.
    EXPECT_EQ(f.untilFrame.resolve(5), 4);
    EXPECT_EQ(parse("click Box/lid until-frame last").untilFrame.resolve(5), 5);
    EXPECT_EQ(parse("click Box/lid until-frame 2").untilFrame.resolve(5), 2);

    // until-hidden is followed directly by the path it watches, whereas until-label takes its
    // label first and then an optional "of" with a path.
    Command s = parse("click Box/lid until-hidden Box/_closed max 3");
    EXPECT_EQ(s.until, Until::HIDDEN);
    EXPECT_EQ(s.untilPath->text, "Box/_closed");
    EXPECT_EQ(s.maxClicks, 3);

    Command e = parse("click each Puzzle/pieces until-label on max 4");
    EXPECT_EQ(e.op, Op::CLICK_EACH);
    // The word "each" is not stored: the first path is the container whose pieces are to be
    // clicked.
    EXPECT_EQ(e.paths.at(0).text, "Puzzle/pieces");
    EXPECT_EQ(e.maxClicks, 4);

    Command m = parse("expect moved A/#2 10 -5.5");
    // The path has two segments, the name A and then child index 2. The two distances after it go
    // to number and number2, in the order they are written.
    EXPECT_EQ(m.paths.at(0).segments.at(1).index, 2);
    EXPECT_DOUBLE_EQ(m.number, 10);
    EXPECT_DOUBLE_EQ(m.number2, -5.5);

    // Quotes make an empty argument count as a word, while plain blanks between words produce
    // none.
    EXPECT_EQ(parse("expect label A \"\"").words.at(0), "");
    // A missing seed stays empty and does not become 0, so whoever runs the command can tell "not
    // given" from a chosen seed.
    EXPECT_EQ(parse("monkey 5").seed, std::nullopt);
    EXPECT_EQ(parse("monkey 5 seed 3").seed, 3u);
}

// Each case pairs a line with a fragment of the reason expected for it. A new refusal in the
// parser belongs here with the shortest fragment that identifies it.
TEST(ScenarioParser, BadLinesAreRefusedWithTheirReason) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Several cases sit right at a limit: level 19 is one past the last, level 0 and frame 0 are
    // one below the first, and a maximum or a monkey count of 0 is too small. "click A max 3" is
    // refused because a maximum has a meaning only together with an until- condition.
    const Case cases[] = {
        {"frobnicate", "unknown command"},
        {"target windowsPhone", "unknown store target"},
        {"seed -1", "seed"},
        {"sounds maybe", "expected on or off"},
        {"start", "missing title or level N"},
        {"start level 19", "between 1 and 18"},
        {"start level two", "whole number"},
        {"click", "missing the path to click"},
        {"click A//b", "empty segment"},
        {"click #1", "cannot start with a child index"},
        {"click A/#x", "bad child index"},
        {"click A max 3", "need an until-"},
        {"click A until-colour red", "unknown condition"},
        {"click A until-label", "missing the frame label"},
        {"click A until-frame 0", "numbered from 1"},
        {"click A until-shown B of C", "\"of\" does not apply"},
        {"click A until-label x max 0", "between 1 and"},
        {"click each A until-frame 2", "until-label or until-rotation"},
        {"click each A", "needs until-label"},
        {"wait", "missing the time"},
        {"wait -5", "cannot be negative"},
        {"wait soon", "must be a number"},
        {"settle now", "unexpected \"now\""},
        {"advert maybe", "ready, unready or failing"},
        {"expect", "missing what to expect"},
        {"expect colour A red", "unknown expectation"},
        {"expect alpha A", "missing the value"},
        {"expect frame A 1.5", "whole number"},
        {"expect moved A 1", "missing DY"},
        {"expect played-order", "missing the sound names"},
        {"expect level 0", "between 1 and 18"},
        {"expect shown A B", "unexpected \"B\""},
        {"monkey 0", "between 1 and"},
        {"monkey 10 speed 3", "unexpected \"speed\""},
        {"shot \"unclosed", "unclosed quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            app::parseCommand(3, c.line);
            // Reached just when the parser did not throw, so a line accepted by mistake fails its
            // case.
            ADD_FAILURE() << "accepted";
        } catch (const app::ScenarioSyntaxError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_EQ(e.commandText(), c.line);
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.why();
            EXPECT_EQ(std::string(e.what()).rfind("line 3: " + std::string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(ScenarioParser, WholeFileSkipsBlanksAndCommentsAndCountsLines) {
    auto commands = app::parseScenario("# title checks\r\n\n   start title  \n\t# indented comment\nexpect screen Cover\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].text, "start title");
    EXPECT_EQ(commands[1].line, 5);
}

TEST(ScenarioParser, TheFirstBadLineIsReportedBeforeAnythingRuns) {
    EXPECT_EQ(syntaxError("start title\nwait 10\nfrobnicate\nclick\n"), "line 3: frobnicate: unknown command");
    // Each of these lines is valid alone. The refusal comes from the order, which parseScenario
    // can judge but parseCommand, seeing one line, cannot.
    EXPECT_EQ(syntaxError("seed 4\ntarget ios\nstart title\nseed 5\n"), "line 4: seed 5: only allowed before start");
    EXPECT_EQ(syntaxError("start level 2\ntarget ios\n"), "line 2: target ios: only allowed before start");
    EXPECT_EQ(syntaxError("target ios\nseed 4\nstart title\n"), "(accepted)");
}

TEST(ScenarioParser, QuotedWords) {
    // Quotes hold a word together across blanks and are themselves dropped.
    EXPECT_EQ(app::splitWords("shot \"my shots/a b.png\""), (std::vector<std::string>{"shot", "my shots/a b.png"}));
    EXPECT_EQ(app::splitWords("  a\t b  "), (std::vector<std::string>{"a", "b"}));
    // A closing quote must end the word. The error is a plain invalid_argument, as splitWords is
    // given no line number to report.
    EXPECT_THROW(app::splitWords("a \"b\"c"), std::invalid_argument);
}
