/*
 * Checks how a command line becomes a mode, its options and an exit code, without starting the
 * game. Each call of parse builds an argument array, hands it to app::parseCommandLine with two
 * string streams, and returns the result beside the captured texts. The tests cover accepted
 * lines, the help and version texts, refused lines, and app::parseSize on its own. Refused lines
 * must leave a message on the error stream as well as the exit code.
 */
#include <gtest/gtest.h>


#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"

namespace {

using app::CommandLine;

struct Parsed {
    CommandLine cl;
    std::string out, err;
};

// Takes the arguments without the program name. The strings must stay in args until
// parseCommandLine returns, because argv holds only pointers into them.
Parsed parse(std::vector<std::string> args) {
    // The name goes in before any pointer is taken: inserting at the front moves the strings,
    // which would leave earlier c_str() pointers stale.
    args.insert(args.begin(), "glimwarden");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Parsed p{app::parseCommandLine(int(argv.size()), argv.data(), out, err), "", ""};
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(Cli, GoodCommandLines) {
    auto w = parse({});
    EXPECT_EQ(w.cl.mode, CommandLine::Mode::WINDOW);
    EXPECT_FALSE(w.cl.options.level);

    auto s = parse({"--script", "a.scn", "--data-dir", "/tmp/d", "--catalogue-url", "http://127.0.0.1:8080/"});
    EXPECT_EQ(s.cl.mode, CommandLine::Mode::SCRIPT);
    EXPECT_EQ(s.cl.scriptFile, "a.scn");
    EXPECT_EQ(s.cl.options.dataDir, "/tmp/d");
    EXPECT_EQ(s.cl.options.catalogueUrl, "http://127.0.0.1:8080/");

    // --script alone gives SCRIPT; together with --window it gives WINDOW_SCRIPT and still fills
    // scriptFile.
    auto ws = parse({"--window", "--script", "a.scn", "--walkthroughs", "fixtures"});
    EXPECT_EQ(ws.cl.mode, CommandLine::Mode::WINDOW_SCRIPT);
    EXPECT_EQ(ws.cl.scriptFile, "a.scn");
    EXPECT_EQ(ws.cl.options.walkthroughsDir, "fixtures");
    EXPECT_EQ(parse({"--window"}).cl.mode, CommandLine::Mode::WINDOW);

    auto r = parse({"--render-svg", "in.svg", "--out", "out.png", "--size", "1600x810"});
    EXPECT_EQ(r.cl.mode, CommandLine::Mode::RENDER_SVG);
    EXPECT_EQ(r.cl.svgIn, "in.svg");
    EXPECT_EQ(r.cl.pngOut, "out.png");
    EXPECT_EQ(r.cl.width, 1600);
    EXPECT_EQ(r.cl.height, 810);

    // Options that name no mode leave it at WINDOW, as an empty command line does. 18 is the
    // highest level accepted, since 19 is among the refused cases below.
    auto l = parse({"--level", "18", "--data-dir", "x"});
    EXPECT_EQ(l.cl.mode, CommandLine::Mode::WINDOW);
    EXPECT_EQ(l.cl.options.level, 18);

    auto c = parse({"--exit-after-ms", "3000", "--screenshot", "shot.png"});
    EXPECT_EQ(c.cl.mode, CommandLine::Mode::WINDOW);
    EXPECT_EQ(c.cl.options.exitAfterMs, 3000.0);
    EXPECT_EQ(c.cl.options.screenshot, "shot.png");

    auto f = parse({"--frame-log", "frames.tsv", "--level", "3"});
    EXPECT_EQ(f.cl.mode, CommandLine::Mode::WINDOW);
    EXPECT_EQ(f.cl.options.frameLog, "frames.tsv");
}

TEST(Cli, HelpAndVersionEndWithSuccess) {
    auto h = parse({"--help"});
    EXPECT_EQ(h.cl.mode, CommandLine::Mode::EXIT);
    EXPECT_EQ(h.cl.exitCode, 0);
    for (const char* opt : {"--script", "--window", "--data-dir", "--render-svg", "--level", "--catalogue-url",
                            "--version", "--frame-log"})
        EXPECT_NE(h.out.find(opt), std::string::npos) << opt;
    // Hidden options are still accepted by the parser, as GoodCommandLines shows; only the help
    // text leaves them out.
    EXPECT_EQ(h.out.find("--exit-after-ms"), std::string::npos) << "CI's options stay hidden";
    EXPECT_EQ(h.out.find("--walkthroughs"), std::string::npos) << "the tests' options stay hidden";

    auto v = parse({"--version"});
    EXPECT_EQ(v.cl.mode, CommandLine::Mode::EXIT);
    EXPECT_EQ(v.cl.exitCode, 0);
    EXPECT_NE(v.out.find(GLIM_VERSION), std::string::npos) << v.out;
}

TEST(Cli, BadArgumentsSayWhatIsWrongAndExitWithTwo) {
    // The cases fall into missing values, values out of range or not numbers, incomplete render
    // options, and options that do not go together. For example, --size 10x10 is well formed but
    // refused without --render-svg.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"},
        {"stray-word"},
        {"--level"},
        {"--level", "0"},
        {"--level", "19"},
        {"--level", "two"},
        {"--script"},
        {"--render-svg", "in.svg"},
        {"--render-svg", "in.svg", "--out", "o.png"},
        {"--render-svg", "in.svg", "--out", "o.png", "--size", "800"},
        {"--render-svg", "in.svg", "--out", "o.png", "--size", "0x10"},
        {"--render-svg", "in.svg", "--out", "o.png", "--size", "10x-3"},
        {"--render-svg", "in.svg", "--out", "o.png", "--size", "100000x10"},
        {"--out", "o.png"},
        {"--size", "10x10"},
        {"--script", "a.scn", "--render-svg", "in.svg", "--out", "o.png", "--size", "8x8"},
        {"--script", "a.scn", "--exit-after-ms", "10"},
        {"--exit-after-ms", "-5"},
        {"--data-dir", ""},
        {"--frame-log"},
        {"--frame-log", "f.tsv", "--render-svg", "in.svg", "--out", "o.png", "--size", "8x8"},
        {"--window", "--render-svg", "in.svg", "--out", "o.png", "--size", "8x8"},
        {"--window", "--script", "a.scn", "--exit-after-ms", "10"},
        {"--script", "a.scn", "--walkthroughs", ""},
    };
    for (const auto& args : cases) {
        auto p = parse(args);
        std::string line;
        for (auto& a : args) line += a + " ";
        EXPECT_EQ(p.cl.mode, CommandLine::Mode::EXIT) << line;
        EXPECT_EQ(p.cl.exitCode, app::EXIT_BAD_ARGUMENTS) << line;
        EXPECT_NE(p.err.find("glimwarden: "), std::string::npos) << line << "\n" << p.err;
    }
}

TEST(Cli, SizeIsWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // 16384 is the largest side accepted and 16385 the first refused. The separator may be x or X,
    // while spaces, signs, a missing side or a third side are refused.
    const Case cases[] = {
        {"1600x810", true, 1600, 810}, {"1X1", true, 1, 1},   {"16384x16384", true, 16384, 16384},
        {"16385x1", false, 0, 0},       {"x10", false, 0, 0}, {"10x", false, 0, 0},
        {"10 x 10", false, 0, 0},       {"10x10x10", false, 0, 0}, {"", false, 0, 0},
        {"+5x5", false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(app::parseSize(c.text, w, h), c.ok) << c.text;
        // The sizes are compared only for accepted text, so the zeros in the refused rows check
        // nothing.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace
