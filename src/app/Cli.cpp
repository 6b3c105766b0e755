/*
 * Turns the program's arguments into a CommandLine and runs the mode it names. parseCommandLine
 * does no work beyond reading and checking: it reports trouble as Mode::EXIT with an exit code,
 * which run simply returns. Checks come in two layers, first the rules declared on the CLI11
 * options, then those that need the parsed values, such as the picture size and empty names. Exit
 * code 2 stands for bad arguments and 1 for a render or run that failed with an exception.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

#include "app/Replay.h"
#include "app/WindowGame.h"

#include "app/ScenarioRunner.h"
#include "art/ArtLibrary.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "runtime/Renderer.h"

#ifndef GLIM_VERSION
// Used when the build defines no version of its own; it must stay a string literal, because
// --version appends it to a std::string.
#define GLIM_VERSION "0"
#endif

namespace app {

// Splits at the first x or X and reads each side as a whole number. "1600x810" splits at index 4
// into 1600 and 810; "1600x" fails because nothing follows the x, and "16x8x2" fails because "8x2"
// is not a number to its end. The outputs may already be changed when the result is false, so use
// them only after true.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](std::string_view s, int& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it can't use, so comparing end with the end of
        // the text rejects trailing spaces and letters. It also skips no leading space and takes
        // no plus sign.
        return ec == std::errc() && end == s.data() + s.size() && v >= 1 && v <= 16384;
    };
    std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

// The options write into local variables or straight into cl during app.parse, so nothing may be
// read from them before that call. The returned Option pointers serve twice: to declare which
// options go together, and afterwards to ask whether an option was given at all.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    CLI::App app{"Glimwarden: a point-and-click escape-the-room game.", "glimwarden"};
    app.set_version_flag("--version", std::string("glimwarden ") + GLIM_VERSION);

    std::string dataDir, svgIn, pngOut, size, screenshot, walkthroughs;
    bool window = false;
    // These two starting values are placeholders; they are copied to the options only when the
    // argument was really given.
    int level = 0;
    double exitAfter = -1;

    auto* script = app.add_option("--script", cl.scriptFile, "Play a scenario file headless and report")
                       ->type_name("FILE");
    auto* windowOpt = app.add_flag("--window", window,
                                   "With --script: play the scenario in the window, paced as the in-game replay");
    auto* data = app.add_option("--data-dir", dataDir, "Private storage directory (progress record, catalogue cache)")
                     ->type_name("DIR");
    auto* render = app.add_option("--render-svg", svgIn, "Render one SVG art file as the game draws it")
                       ->type_name("IN.svg");
    auto* outOpt = app.add_option("--out", pngOut, "PNG file written by --render-svg")->type_name("OUT.png");
    auto* sizeOpt = app.add_option("--size", size, "Picture size for --render-svg, e.g. 1600x810")->type_name("WxH");
    // CLI11 rejects a level outside 1 to LEVEL_COUNT while parsing, so 19 ends as a ParseError
    // with exit code 2.
    auto* levelOpt = app.add_option("--level", level, "Start straight into level N")
                         ->type_name("N")
                         ->check(CLI::Range(1, LEVEL_COUNT));
    auto* catalogue = app.add_option("--catalogue-url", cl.options.catalogueUrl,
                                     "Another base address for the catalogue of other games")
                          ->type_name("URL");
    // Hidden (empty group): CI starts the real window once and checks what it drew.
    auto* exitOpt = app.add_option("--exit-after-ms", exitAfter, "Quit the window after N ms")
                        ->group("")
                        ->check(CLI::PositiveNumber);
    auto* shotOpt = app.add_option("--screenshot", screenshot, "Write the window as PNG on quitting")->group("");
    auto* frameLog = app.add_option("--frame-log", cl.options.frameLog,
                                    "Window runs: log each presented frame (ms since start, ms rendering, "
                                    "ms presenting, pixels repainted; tab-separated)")
                         ->type_name("FILE");
    // Hidden: the folder the replay reads roomN.scn from (tests point it at their fixtures).
    auto* walkOpt = app.add_option("--walkthroughs", walkthroughs, "Folder of the levels' walkthroughs")
                        ->group("")
                        ->type_name("DIR");

    // needs works in one direction only, so the two lines after this one are required as well:
    // without them --out or --size alone would be accepted and ignored. excludes works both ways
    // and is declared once.
    render->excludes(script)->needs(outOpt)->needs(sizeOpt);
    outOpt->needs(render);
    sizeOpt->needs(render);
    levelOpt->excludes(render);
    catalogue->excludes(render);
    data->excludes(render);
    // These two concern a plain window game, so they are refused with --script even when --window
    // is also given.
    exitOpt->excludes(script)->excludes(render);
    shotOpt->excludes(script)->excludes(render);
    frameLog->excludes(render);
    windowOpt->excludes(render);
    walkOpt->excludes(render);

    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one, or --help would end as an error with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cl.mode = CommandLine::Mode::EXIT;
        cl.exitCode = app.exit(e, out, err);
        return cl;
    } catch (const CLI::CallForVersion& e) {
        cl.mode = CommandLine::Mode::EXIT;
        cl.exitCode = app.exit(e, out, err);
        return cl;
    } catch (const CLI::ParseError& e) {
        err << "glimwarden: " << e.what() << "\nRun 'glimwarden --help' for the options.\n";
        cl.mode = CommandLine::Mode::EXIT;
        cl.exitCode = EXIT_BAD_ARGUMENTS;
        return cl;
    }

    // Returns a copy of cl after switching it to EXIT, so it may be used even after another mode
    // has been set, as the last two checks do.
    auto bad = [&](const std::string& message) {
        err << "glimwarden: " << message << "\nRun 'glimwarden --help' for the options.\n";
        cl.mode = CommandLine::Mode::EXIT;
        cl.exitCode = EXIT_BAD_ARGUMENTS;
        return cl;
    };

    // Without the option the path stays empty, which later code reads as "not given".
    cl.options.dataDir = dataDir;
    if (*levelOpt) cl.options.level = level;
    if (*exitOpt) cl.options.exitAfterMs = exitAfter;
    cl.options.screenshot = screenshot;
    cl.options.walkthroughsDir = walkthroughs;

    if (*render) {
        // CLI11 only stored the text of --size, so its form is checked here. "1600 x 810" is
        // refused because of the spaces.
        if (!parseSize(size, cl.width, cl.height))
            return bad("--size: \"" + size + "\" is not WxH (two whole numbers from 1 to 16384, e.g. 1600x810)");
        cl.svgIn = svgIn;
        cl.pngOut = pngOut;
        cl.mode = CommandLine::Mode::RENDER_SVG;
    } else if (*script) {
        // An argument such as --script "" counts as given but names no file.
        if (cl.scriptFile.empty()) return bad("--script: no file named");
        // The --window flag matters only here; without --script the mode is WINDOW whether it was
        // given or not.
        cl.mode = window ? CommandLine::Mode::WINDOW_SCRIPT : CommandLine::Mode::SCRIPT;
    } else {
        cl.mode = CommandLine::Mode::WINDOW;
    }
    // An explicitly empty directory would look the same as a missing option further on, so it is
    // refused here, where the two can still be told apart.
    if (*data && dataDir.empty()) return bad("--data-dir: no directory named");
    if (*walkOpt && walkthroughs.empty()) return bad("--walkthroughs: no directory named");
    return cl;
}

// Loads the drawing and its area from the same file, then writes the PNG. Every failure, thrown or
// returned, ends as one message on err and exit code 1.
int renderSvgFile(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                  std::ostream& err) {
    try {
        // Art the file embeds comes from the game's own art, as in the game.
        if (platform::services().installDir.empty()) platform::services().installDir = platform::Paths::installDir();
        auto node = art::ArtLibrary::loadFile(in);
        runtime::Rect area = art::ArtLibrary::fileArea(in);
        // An area without width or height can't be scaled to the output size, so stop before the
        // renderer gets it.
        if (area.empty()) {
            err << "glimwarden: " << in.string() << ": nothing to draw: the picture is " << area.w << " x " << area.h
                << " (its viewBox, or width and height, must be larger than 0)\n";
            return 1;
        }
        std::string why;
        if (!runtime::Renderer::writeNodePng(*node, area, width, height, out, &why)) {
            err << "glimwarden: " << why << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        err << "glimwarden: " << e.what() << "\n";
        return 1;
    }
}

namespace {

// The walkthrough folder is a setting shared by all replays, so it is set before any mode starts.
int run(const CommandLine& cl) {
    if (!cl.options.walkthroughsDir.empty()) Replay::setWalkthroughFolder(cl.options.walkthroughsDir);
    switch (cl.mode) {
    case CommandLine::Mode::EXIT:
        return cl.exitCode;
    case CommandLine::Mode::RENDER_SVG:
        return renderSvgFile(cl.svgIn, cl.pngOut, cl.width, cl.height, std::cerr);
    case CommandLine::Mode::SCRIPT:
        return runScenarioFile(cl.scriptFile, cl.options);
    case CommandLine::Mode::WINDOW_SCRIPT:
        return runWindowScript(cl.scriptFile, cl.options);
    case CommandLine::Mode::WINDOW:
        return runWindowGame(cl.options);
    }
    return 0;
}

}  // namespace

// Exceptions that leave the chosen mode become a message and exit code 1, which keeps them apart
// from the 2 of bad arguments.
int runCommandLine(int argc, const char* const* argv) {
    CommandLine cl = parseCommandLine(argc, argv, std::cout, std::cerr);
    try {
        return run(cl);
    } catch (const std::exception& e) {
        // A broken install (missing art) or a device that fails: say so plainly.
        std::cerr << "glimwarden: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
