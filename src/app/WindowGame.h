#pragma once
// The game in a desktop window: fills in the platform services with the real
// ones (SDL window and audio, real-time clock, xdg-open, the house advert),
// puts Main on the stage and runs the main loop until the window closes.
#include "app/RunOptions.h"

namespace app {

// Returns the process exit code.
int runWindowGame(const RunOptions& options);

}  // namespace app
