// `glimwarden --script FILE` end to end: the real game, headless, from a file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessGame.h"
#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a directory of its own, from which run() plays a script through the same call
// as the command line and hands back the exit code and the printed text.
struct ScenarioFileTest : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("glim-scenario-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name, since TearDown did
        // not get to run then.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the scenario is read.
        std::ofstream(p) << text;
        return p;
    }
    int run(const fs::path& file, std::string& output, app::RunOptions options = {}) {
        std::ostringstream out;
        int code = app::runScenarioFile(file.string(), options, out);
        // Replaces the former text, so a test can use one string for several runs.
        output = out.str();
        return code;
    }
};

}  // namespace

TEST_F(ScenarioFileTest, ABrokenCommandFailsWithItsLineBeforeTheGameStarts) {
    std::string out;
    // The faulty third line is reported although a valid start comes first, because the file is
    // parsed in full before it is played. The comment line counts towards the number.
    EXPECT_EQ(run(write("broken.scn", "start title\n# the next line is not a command\nfrobnicate\nexpect screen Cover\n"), out), 1);
    // rfind with position 0 matches at the very beginning or not at all, so this is a "starts
    // with" check.
    EXPECT_EQ(out.rfind("line 3: frobnicate: unknown command\n", 0), 0u) << out;
}

TEST_F(ScenarioFileTest, AFailingCommandStopsTheRunWithItsReason) {
    std::string out;
    // Both scripts parse without error; these failures arise while playing, and the message then
    // gives the line, the command and the reason in the same layout.
    EXPECT_EQ(run(write("fails.scn", "start title\nexpect screen Cover\nclick Cover/nowhere\nexpect screen Cover\n"), out), 1);
    EXPECT_EQ(out.rfind("line 3: click Cover/nowhere: Cover has no child named \"nowhere\"", 0), 0u) << out;
    EXPECT_EQ(run(write("twice.scn", "start title\nstart title\n"), out), 1);
    EXPECT_EQ(out.rfind("line 2: start title: the game has already started", 0), 0u) << out;
}

TEST_F(ScenarioFileTest, TitleScreenScenarioPassesAndWritesItsShot) {
    // The shots directory does not exist yet, so the shot command has to create it for the file to
    // appear.
    fs::path shot = dir / "shots" / "title.png";
    std::string out;
    int code = run(write("title.scn", "start title\nexpect screen Cover\nexpect shown Cover/playGame\nclick Cover/playGame\n"
                                      "expect played Click\nshot " + shot.string() + "\nsettle\nmonkey 40 seed 2\n"),
                   out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out, "scenario passed: 8 commands\n");
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png) << shot;
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(ScenarioFileTest, StorageIsFreshAndGoneUnlessADataDirIsGiven) {
    // The services are shared by the whole process. A copy is kept to check that the game's
    // destructor, run at the end of the inner block, puts the former ones back.
    platform::Services before = platform::services();
    fs::path fresh;
    {
        app::HeadlessGame game;
        fresh = game.storageDir();
        EXPECT_TRUE(fs::is_directory(fresh));
        EXPECT_TRUE(fs::is_empty(fresh));
        EXPECT_EQ(platform::services().storageDir, fresh);
        EXPECT_EQ(platform::services().timers, &game.timers());
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(platform::services().timers, before.timers);  // put back as it was

    app::HeadlessGame::Options options;
    // The test does not create this directory. The game has to, or the write below would leave no
    // file, and it must not delete the directory when it ends.
    options.dataDir = dir / "data";
    {
        app::HeadlessGame game(options);
        EXPECT_EQ(game.storageDir(), options.dataDir);
        std::ofstream(options.dataDir / "kept.txt") << "x";
    }
    EXPECT_TRUE(fs::exists(options.dataDir / "kept.txt"));
}

// The target is fixed once the game starts, while sounds can be switched in mid-run. The first
// click is silent, so the last expectation can be met just by the click on the back button.
TEST_F(ScenarioFileTest, TargetAndSoundSwitchesApplyToTheRun) {
    std::string out;
    // With effects off the title's click plays nothing.
    EXPECT_EQ(run(write("quiet.scn", "target ios\nsounds off\nstart title\nclick Cover/playGame\nexpect not-played Click\n"
                                     "sounds on\nclick LevelSelectInstantiator/back\nexpect played Click\n"),
                  out),
              0)
        << out;
    EXPECT_EQ(run(write("late.scn", "start title\ntarget ios\n"), out), 1);
    EXPECT_EQ(out.rfind("line 2: target ios: only allowed before start", 0), 0u) << out;
}

TEST_F(ScenarioFileTest, AMissingFileIsReported) {
    std::string out;
    EXPECT_EQ(run(dir / "absent.scn", out), 1);
    // There is no line to blame here, so the reason is looked for anywhere in the output.
    EXPECT_NE(out.find("cannot read the scenario file"), std::string::npos) << out;
}
