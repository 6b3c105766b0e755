#pragma once
// The game in a desktop window: fills in the platform services with the real
// ones (SDL window and audio, real-time clock, xdg-open, the house advert),
// puts Main on the stage and runs the main loop until the window closes.
#include <string>

#include "app/RunOptions.h"

namespace app {

// Returns the process exit code.
int runWindowGame(const RunOptions& options);

// `--window --script FILE`: the scenario on a headless game whose stage the
// window shows and whose clock runs in real time, paced as the in-game replay
// paces a walkthrough. Prints the verdict as --script does; returns 0 or 1.
int runWindowScript(const std::string& file, const RunOptions& options);

}  // namespace app
