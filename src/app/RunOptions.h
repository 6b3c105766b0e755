#pragma once
// What the command line hands to a run of the game: the window build
// (runWindowGame) and the headless scenario runner (runScenarioFile) take the
// same options.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunOptions {
    // Private storage directory (--data-dir). Empty: the window uses the user's
    // default (platform::Paths::storageDir), a scenario a fresh empty one.
    std::filesystem::path dataDir;
    // Start straight into this level (--level N, 1..18) instead of the title screen.
    std::optional<int> level;
    // Another base address for the catalogue of other games (--catalogue-url).
    // Empty: the build's own.
    std::string catalogueUrl;
    // Where the replay reads the levels' walkthroughs (--walkthroughs, hidden);
    // empty: the assets' own.
    std::filesystem::path walkthroughsDir;
    // The game's assets; empty: platform::Paths::installDir().
    std::filesystem::path installDir;

    // Window only (hidden options, for CI's window check):
    std::optional<double> exitAfterMs;  // --exit-after-ms N: quit after N ms of real time
    std::filesystem::path screenshot;   // --screenshot FILE: on quitting, write the window as PNG
    std::filesystem::path frameLog;     // --frame-log FILE: one line per presented frame
};

}  // namespace app
