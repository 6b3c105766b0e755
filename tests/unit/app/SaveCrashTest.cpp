// A game killed while it saves: a child process saves two different records
// in turn and is killed with SIGKILL at random moments; after every kill the
// file on disk must be one of the two records, whole.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "context/Helper.h"
#include "platform/Services.h"
#include "publisher/Save.h"
#include "publisher/SaveRecord.h"

namespace {

namespace fs = std::filesystem;
using publisher::Save;
using publisher::SaveData;
using Clock = std::chrono::steady_clock;

// At least MIN_KILLS; more, up to MAX_KILLS, while the test is still within KILL_BUDGET.
constexpr int MIN_KILLS = 200;
constexpr int MAX_KILLS = 1000;
constexpr std::chrono::seconds KILL_BUDGET{5};
constexpr long MAX_DELAY_US = 40000;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two records that differ in every field and in length, neither the defaults.
SaveData recordA() {
    SaveData a;
    a.musicOn = false;
    a.levelsAvailable[1] = 1;
    return a;
}

SaveData recordB() {
    SaveData b;
    b.soundsOn = false;
    b.ratingShown = true;
    b.levelsFinished.fill(1);
    b.levelsAvailable.fill(1);
    b.levelsAvailableAndroid.fill(12345);
    b.levelsFinishedExpansion.fill(1);
    b.levelsAvailableExpansion.fill(1);
    b.levelsAvailableAndroidExpansion.fill(1);
    return b;
}

[[noreturn]] void saveForever(const SaveData& a, const SaveData& b) {
    // Only saves from here on: no gtest, no output, no exit handlers.
    for (unsigned long i = 0; i < 100000000UL; ++i) {
        Save::data() = (i % 2 == 0) ? b : a;
        Save::save();
    }
    _exit(3);
}

class SaveCrashTest : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    void SetUp() override {
        _saved = platform::services();
        char tmpl[] = "/tmp/glim-savecrash-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        platform::services().storageDir = dir;
        platform::services().log = [](const std::string&) {};
        menuAssets::Helper::setPlatformForTesting("ios");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        menuAssets::Helper::clearPlatformForTesting();
        Save::data() = {};
        platform::services() = _saved;
    }
    fs::path dir;

private:
    platform::Services _saved;
};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheOldOrTheNewRecord) {
    const SaveData a = recordA();
    const SaveData b = recordB();
    ASSERT_NE(a, SaveData{});
    ASSERT_NE(b, SaveData{});
    const fs::path file = Save::recordPath();

    // Kill somewhere within the first few saves of each child.
    Save::data() = a;
    const auto t0 = Clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Save::save());
    const long saveUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count() / 5;
    const long maxDelayUs = std::clamp(saveUs * 6, 200L, MAX_DELAY_US);

    std::mt19937 rng(20240607);
    std::uniform_int_distribution<long> delay(0, maxDelayUs);
    int seenA = 0, seenB = 0, killedMidWrite = 0, kills = 0;
    const auto start = Clock::now();
    for (int k = 0; k < MAX_KILLS && (k < MIN_KILLS || Clock::now() - start < KILL_BUDGET); ++k) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) saveForever(a, b);

        usleep(static_cast<useconds_t>(delay(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;
        ++kills;

        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) {
                ++killedMidWrite;
                break;
            }

        // The file itself is a whole record, one of the two.
        SaveData onDisk;
        auto read = publisher::SaveRecord::read(readText(file), onDisk);
        ASSERT_TRUE(read.isRecord) << "kill " << k << ": " << read.error;
        ASSERT_TRUE(read.badFields.empty()) << "kill " << k;
        ASSERT_TRUE(onDisk == a || onDisk == b) << "kill " << k;
        (onDisk == a ? seenA : seenB)++;

        // And the game's own start-up finds it, sets nothing aside and clears the temporaries.
        Save::data() = {};
        Save::load();
        ASSERT_EQ(Save::data(), onDisk) << "kill " << k;
        for (auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path(), file) << "kill " << k << " left " << e.path().filename();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("[          ] %d kills in %.2f s (one save ~%ld us, delays up to %ld us): "
                "%d found the first record, %d the second, %d interrupted a write\n",
                kills, seconds, saveUs, maxDelayUs, seenA, seenB, killedMidWrite);
    RecordProperty("kills", kills);
    // The children did get through saves, and kills did land inside writes.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    EXPECT_GT(killedMidWrite, 0);
}

}  // namespace
