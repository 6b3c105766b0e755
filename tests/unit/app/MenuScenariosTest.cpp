// Every menu scenario (tests/scenarios/menus/, needs-rooms/ included) played
// with stand-ins for the levels that are not built yet, so the level flow can
// be followed through all 18 levels. The scenarios outside needs-rooms/ also
// run as they are through `glimwarden --script` (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"
#include "MenuTestArt.h"

namespace {

namespace fs = std::filesystem;

TEST(MenuScenarios, EveryMenuScenarioPassesWithStandInRooms) {
    menutest::MenuTestArt art;
    menutest::StandInRooms rooms;
    fs::path dir = fs::path(GLIM_TEST_DATA) / ".." / "scenarios" / "menus";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".scn") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no scenarios under " << dir;
    app::RunOptions options;
    options.installDir = art.installDir();
    for (const auto& f : files) {
        std::ostringstream out;
        EXPECT_EQ(app::runScenarioFile(f.string(), options, out), 0) << f.filename() << ": " << out.str();
    }
}

}  // namespace
