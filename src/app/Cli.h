#pragma once
// The command line of glimwarden:
//
//   glimwarden                                  play in a window
//   glimwarden --script FILE [--data-dir DIR]   play a scenario headless
//   glimwarden --window --script FILE           play it in the window, paced as the replay
//   glimwarden --render-svg IN.svg --out OUT.png --size WxH
//   --help, --version, --data-dir DIR, --level N, --catalogue-url URL
//   --frame-log FILE                            window runs: one line per presented frame
//
// Hidden, for CI's window check: --exit-after-ms N and --screenshot FILE; for
// tests, --walkthroughs DIR (where the replay reads roomN.scn).
// Bad arguments print a clear message and end with exit code 2.
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/RunOptions.h"

namespace app {

struct CommandLine {
    enum class Mode { WINDOW, SCRIPT, WINDOW_SCRIPT, RENDER_SVG, EXIT };
    Mode mode = Mode::WINDOW;
    int exitCode = 0;  // Mode::EXIT: 0 after --help/--version, 2 after bad arguments
    RunOptions options;
    std::string scriptFile;
    std::filesystem::path svgIn;
    std::filesystem::path pngOut;
    int width = 0;
    int height = 0;
};

static constexpr int EXIT_BAD_ARGUMENTS = 2;
static constexpr int LEVEL_COUNT = 18;

// Reads the arguments; help and version text go to `out`, complaints to `err`.
CommandLine parseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Parses "WxH" (e.g. "1600x810"); false for anything else or a side outside 1..16384.
bool parseSize(const std::string& text, int& width, int& height);

// Renders one SVG art file to a PNG of width x height, its own area (the SVG's
// size) scaled to fit. Returns the exit code (0, or 1 with a message on `err`).
int renderSvgFile(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                  std::ostream& err);

// The whole program: parse, then run the window, a scenario or a render.
int runCommandLine(int argc, const char* const* argv);

}  // namespace app
