// A scenario run with --data-dir plays on the record stored there: the switch
// commands before `start` change that record, they do not replace it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"

namespace {

namespace fs = std::filesystem;

// Every run here is a new game on the same data directory, so whatever a later run finds must have
// been stored by an earlier one.
TEST(ScenarioRecord, SwitchesBeforeStartKeepTheStoredProgress) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("glim-scenario-record-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto play = [&](const std::string& name, const std::string& text) {
        fs::path file = dir / name;
        std::ofstream(file) << text;
        app::RunOptions options;
        options.dataDir = dir / "data";
        std::ostringstream out;
        EXPECT_EQ(app::runScenarioFile(file.string(), options, out), 0) << name << ": " << out.str();
    };
    // Finishing levels 1 and 2 makes level 3 available, which the later runs check.
    play("progress.scn", "start level 1\nfinish-room\nstart level 2\nfinish-room\nexpect finished 2\n");
    for (const char* command : {"sounds off", "music off", "sounds on", "music on"}) {
        SCOPED_TRACE(command);
        // Each switch command gets its own run, with the script file overwritten each time.
        play("switch.scn", std::string(command) + "\nstart title\nexpect finished 1\nexpect finished 2\n"
                                                  "expect available 3\n");
    }
    // Here both switches are combined, and the options screen must show them as off while the
    // progress remains.
    play("switched.scn", "sounds off\nmusic off\nstart title\nclick Cover/options\nexpect shown Options/soundsOff\n"
                         "expect shown Options/musicOff\nexpect finished 2\n");
    fs::remove_all(dir);
}

}  // namespace
