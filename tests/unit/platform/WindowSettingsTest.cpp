// The window's settings file: what is saved comes back, a broken or missing
// file gives the first-run window (and the log says why), and a directory
// that cannot be written costs the settings, never the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Services.h"
#include "platform/window/WindowSettings.h"

namespace {

using platform::window::WindowSettings;
namespace fs = std::filesystem;

// Each test works in a fresh directory of its own and collects every log line in logged. SetUp
// redirects the process-wide log into the fixture, so TearDown must put the old one back before
// the fixture is gone.
struct WindowSettingsTest : ::testing::Test {
    fs::path dir;
    std::vector<std::string> logged;
    // Copied while the fixture is constructed, thus before SetUp replaces the log, so it holds the
    // services as they were before the test.
    platform::Services saved = platform::services();

    void SetUp() override {
        char templ[] = "/tmp/glim-window-settings-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        platform::services().log = [this](const std::string& line) { logged.push_back(line); };
    }
    void TearDown() override {
        platform::services() = saved;
        // Owner rights come back before the removal, because entries cannot be deleted from a
        // directory that a test has made read-only.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    fs::path file() const { return WindowSettings::fileIn(dir); }
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
};

TEST_F(WindowSettingsTest, WhatIsSavedComesBack) {
    // The second round saves over the first one's file, so this also shows that save replaces
    // earlier contents. The negative x must survive the trip through text.
    for (WindowSettings s : {WindowSettings{-300, 40, 1600, 810, true}, WindowSettings{0, 0, 200, 16384, false}}) {
        ASSERT_TRUE(s.save(file()));
        EXPECT_EQ(WindowSettings::load(file()), s);
    }
    EXPECT_EQ(file().parent_path(), dir);  // next to the progress record, in the storage directory
    EXPECT_EQ(file().filename(), "window.txt");
}

TEST_F(WindowSettingsTest, AMissingFileIsAFirstRunAndSaysNothing) {
    EXPECT_EQ(WindowSettings::load(file()), std::nullopt);
    EXPECT_TRUE(logged.empty());
}

TEST_F(WindowSettingsTest, ABrokenFileIsIgnoredWithALogLine) {
    const std::string good = "x=10\ny=20\nwidth=800\nheight=600\nfullscreen=0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    // Each case breaks one thing in an otherwise good text, and why is a fragment the log line
    // must contain. The binary case gives its length, 7, because a plain C string would end at the
    // first zero byte, after 4.
    const Case cases[] = {
        {"empty", "", "missing"},
        {"a key missing", "x=10\ny=20\nwidth=800\nheight=600\n", "fullscreen is missing"},
        {"not key=value", good + "garbage\n", "not key=value"},
        {"unknown key", good + "colour=3\n", "unknown key"},
        {"width too small", "x=10\ny=20\nwidth=20\nheight=600\nfullscreen=0\n", "bad value for width"},
        {"height not a number", "x=10\ny=20\nwidth=800\nheight=tall\nfullscreen=0\n", "bad value for height"},
        {"place beyond any desktop", "x=9999999\ny=20\nwidth=800\nheight=600\nfullscreen=0\n", "bad value for x"},
        {"full screen not 0 or 1", "x=10\ny=20\nwidth=800\nheight=600\nfullscreen=yes\n", "bad value for fullscreen"},
        {"binary junk", std::string("\x89PNG\0\0\x01", 7), "not key=value"},
        {"far too long", good + std::string(5000, '#'), "too long"},
    };
    for (const Case& c : cases) {
        logged.clear();
        write(c.text);
        EXPECT_EQ(WindowSettings::load(file()), std::nullopt) << c.what;
        ASSERT_EQ(logged.size(), 1u) << c.what;
        EXPECT_NE(logged[0].find(c.why), std::string::npos) << c.what << ": " << logged[0];
    }
    // The unchanged text must load, or the refusals above could come from the common text and not
    // from each case's own fault.
    write(good);
    EXPECT_EQ(WindowSettings::load(file()), (WindowSettings{10, 20, 800, 600, false}));
}

TEST_F(WindowSettingsTest, AnUnwritableDirectoryKeepsTheOldFileAndLogs) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    WindowSettings old{1, 2, 300, 400, false};
    ASSERT_TRUE(old.save(file()));
    // Read and execute still let files in the directory be found and opened, which the load below
    // needs, but no entry can be created, renamed or removed.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE((WindowSettings{5, 6, 700, 800, true}).save(file()));
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(WindowSettings::load(file()), old);
}

TEST_F(WindowSettingsTest, ASaveWhereNoFileCanBeMadeFailsWithALogLine) {
    std::ofstream(dir / "plain") << "a file, not a directory";
    // One parent does not exist and the other is a plain file, so a path below either cannot be
    // opened for writing.
    for (const fs::path& where : {dir / "gone", dir / "plain"}) {
        logged.clear();
        EXPECT_FALSE((WindowSettings{}).save(WindowSettings::fileIn(where))) << where;
        ASSERT_EQ(logged.size(), 1u) << where;
        EXPECT_NE(logged[0].find("not saved"), std::string::npos) << logged[0];
    }
}

}  // namespace
