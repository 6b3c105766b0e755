// The progress store: first availability per store target, the level arrays,
// the level-16 rule, the stored file and what happens to bad ones.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "context/Helper.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"
#include "publisher/Save.h"
#include "publisher/SaveRecord.h"

namespace {

namespace fs = std::filesystem;
using menuAssets::Helper;
using publisher::Save;
using publisher::SaveData;
using nlohmann::json;

const char* const TARGETS[] = {"ios", "googlePlay", "amazonFree", "amazonPremium"};
const char* const ANDROID_TARGETS[] = {"googlePlay", "amazonFree", "amazonPremium"};

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care check existence separately. Binary mode keeps the bytes as they are for exact comparisons.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes as the function returns, so the whole text is in the file before the next
// load. The parent directory must already exist, and a failed write is not reported here.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Levels count from 1 to maximumLevel() inclusive. Asking is not free of effects: with level 15
// finished on an Android target, the question about level 16 sets its flag in Save::data(). Take
// any snapshot of the record with that in mind.
std::set<int> availableLevels() {
    std::set<int> out;
    for (int level = 1; level <= Save::maximumLevel(); ++level)
        if (Save::isLevelAvailable(level)) out.insert(level);
    return out;
}

std::set<int> finishedLevels() {
    std::set<int> out;
    for (int level = 1; level <= Save::maximumLevel(); ++level)
        if (Save::isLevelFinished(level)) out.insert(level);
    return out;
}

// The record, the services and the platform override are shared by the whole process, not owned by
// the fixture. SetUp and TearDown therefore have to put each of them back, or one case would leak
// into the next.
class SaveTest : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    void SetUp() override {
        // Taken before anything can fail: gtest runs TearDown even after a fatal failure in SetUp,
        // and TearDown assigns this copy back.
        _saved = platform::services();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/glim-save-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        platform::services().storageDir = dir;
        // The callback holds a pointer to this fixture, so it must not outlive it; TearDown ends
        // its use by restoring the saved services.
        platform::services().log = [this](const std::string& line) { logLines.push_back(line); };
        Save::data() = {};
    }
    void TearDown() override {
        // The order matters. While the immutable flag is set, neither the mode can be changed nor
        // entries deleted, so it goes first. Then the owner gets write permission back, which
        // remove_all needs to empty the directory. The error_code forms keep a failed clean-up
        // from throwing.
        if (_immutable) setImmutable(dir, false);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
        Helper::clearPlatformForTesting();
        Save::data() = {};
        platform::services() = _saved;
    }

    // A fresh start of the game on `target`: defaults, then load.
    void startOn(const std::string& target) {
        // The platform comes first because load() picks both the file name and the first values by
        // it. Resetting the record next makes sure that a field load() does not fill shows its
        // default and not a value from before the restart.
        Helper::setPlatformForTesting(target);
        Save::data() = {};
        Save::load();
    }
    // This name holds for ios, googlePlay and amazonFree; amazonPremium stores its record as
    // Ravelholt_16amazon.json. The path follows dir, so it does not move when a test points
    // storageDir elsewhere.
    fs::path recordFile() const { return dir / "Ravelholt_16.json"; }
    // Directory order is unspecified, so compare the result directly only when at most one name is
    // expected, and put it into a set otherwise. Subdirectories are listed by name but not
    // entered.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }
    bool logMentions(const std::string& text) const {
        for (auto& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static bool setImmutable(const fs::path& p, bool on) {
        int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            // Only the one bit is changed in the flags just read, so the directory's other
            // attributes survive. Setting it needs privilege and a file system that supports it;
            // without either the ioctl fails and the function returns false.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    // Really creates a file instead of looking at the mode bits, because root is not held back by
    // those. The probe is removed again so that later directory listings do not see it.
    bool canCreateIn(const fs::path& d) {
        fs::path probe = d / "probe";
        int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    // Makes the storage directory refuse new files, also for root (immutable flag).
    bool makeReadOnly() {
        // Read and execute stay on, so the tests can still list the directory and open the record
        // inside it.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        if (!canCreateIn(dir)) return true;
        // Remembered in the member before the final probe, so TearDown clears the flag even if
        // this function then returns false and the test is skipped.
        _immutable = setImmutable(dir, true);
        return _immutable && !canCreateIn(dir);
    }

    fs::path dir;
    std::vector<std::string> logLines;

private:
    platform::Services _saved;
    bool _immutable = false;
};

TEST_F(SaveTest, FirstRunOnEachStoreTarget) {
    struct Row {
        const char* target;
        std::set<int> available;
    };
    // On iOS the defaults apply as they are: ones at base indexes 0, 9 and 12 give levels 1, 10
    // and 13, and expansion index 0 gives 16. The Android targets take the Android arrays instead,
    // where only base index 0 is set, so only level 1 is open.
    const Row rows[] = {
        {"ios", {1, 10, 13, 16}},
        {"googlePlay", {1}},
        {"amazonFree", {1}},
        {"amazonPremium", {1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.target);
        startOn(r.target);
        EXPECT_EQ(availableLevels(), r.available);
        EXPECT_TRUE(finishedLevels().empty());
        EXPECT_TRUE(Save::data().musicOn);
        EXPECT_TRUE(Save::data().soundsOn);
        EXPECT_FALSE(Save::data().ratingShown);
        // The Android arrays themselves stay as they are: they only give first values.
        EXPECT_EQ(Save::data().levelsAvailableAndroid, SaveData{}.levelsAvailableAndroid);
        EXPECT_EQ(Save::data().levelsAvailableAndroidExpansion, SaveData{}.levelsAvailableAndroidExpansion);
        EXPECT_TRUE(filesInDir().empty()) << "a first run writes nothing by itself";
    }
}

TEST_F(SaveTest, ConstantsAndDefaults) {
    // Fifteen base levels and three expansion levels make 18. The array lengths below are part of
    // the stored format too, since an array of another length is rejected at load.
    EXPECT_EQ(Save::maximumLevel(), 18);
    EXPECT_EQ(Save::maximumPages(), 6);
    const SaveData d;
    EXPECT_EQ(d.levelsFinished, (SaveData::BaseFlags{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.levelsAvailable, (SaveData::BaseFlags{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(d.levelsAvailableAndroid, (SaveData::BaseFlags{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.levelsFinishedExpansion, (SaveData::ExpansionFlags{0, 0, 0}));
    EXPECT_EQ(d.levelsAvailableExpansion, (SaveData::ExpansionFlags{1, 0, 0}));
    EXPECT_EQ(d.levelsAvailableAndroidExpansion, (SaveData::ExpansionFlags{0, 0, 0}));
}

TEST_F(SaveTest, MakeAvailableAndFinishedPickTheArrayByLevel) {
    struct Row {
        int level;
        bool expansion;
        int index;  // -1: nothing changes
    };
    // Base levels use index level - 1 and expansion levels use level - 16, so 15 maps to base 14
    // and 17 to expansion 1. The rows sit on both sides of that border and outside 1 to 18, where
    // no array may be touched.
    const Row rows[] = {
        {1, false, 0},  {2, false, 1},   {14, false, 13}, {15, false, 14}, {16, true, 0},
        {17, true, 1},  {18, true, 2},   {19, false, -1}, {20, false, -1}, {0, false, -1},
        {-1, false, -1}, {1000, false, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        Save::data() = {};
        // By default levels 1, 10, 13 and 16 are already open. Clearing both arrays makes sure
        // that an open level below was opened by makeAvailable().
        Save::data().levelsAvailable.fill(0);
        Save::data().levelsAvailableExpansion.fill(0);
        SaveData expected = Save::data();
        if (r.index >= 0) {
            if (r.expansion) {
                expected.levelsAvailableExpansion[r.index] = 1;
                expected.levelsFinishedExpansion[r.index] = 1;
            } else {
                expected.levelsAvailable[r.index] = 1;
                expected.levelsFinished[r.index] = 1;
            }
        }
        EXPECT_FALSE(Save::isLevelFinished(r.level));
        Save::makeAvailable(r.level);
        Save::makeFinished(r.level);
        // Comparing the whole record also catches a write to the wrong array or to a neighbouring
        // entry, which the two questions below would miss.
        EXPECT_EQ(Save::data(), expected);
        EXPECT_EQ(Save::isLevelAvailable(r.level), r.index >= 0);
        EXPECT_EQ(Save::isLevelFinished(r.level), r.index >= 0);
    }
    EXPECT_TRUE(filesInDir().empty()) << "neither operation writes to storage";
}

TEST_F(SaveTest, OnlyAnEntryOfOneCountsAsYes) {
    // Index 4 is level 5 and expansion index 2 is level 18. The values are non-zero on purpose: a
    // plain truth test would accept them, while the rule is equality with 1.
    Save::data().levelsAvailable[4] = 2;
    Save::data().levelsFinished[4] = -1;
    Save::data().levelsAvailableExpansion[2] = 7;
    EXPECT_FALSE(Save::isLevelAvailable(5));
    EXPECT_FALSE(Save::isLevelFinished(5));
    EXPECT_FALSE(Save::isLevelAvailable(18));
}

TEST_F(SaveTest, AfterTheLastLevelNothingChanges) {
    startOn("googlePlay");
    const SaveData before = Save::data();
    // One past maximumLevel(): opening the level after the last must be harmless, so a caller can
    // ask for level + 1 after level 18.
    Save::makeAvailable(19);
    EXPECT_EQ(Save::data(), before);
    EXPECT_FALSE(Save::isLevelAvailable(19));
    EXPECT_FALSE(Save::isLevelFinished(19));
}

TEST_F(SaveTest, LevelSixteenFollowsAFinishedLevelFifteen) {
    for (const char* target : ANDROID_TARGETS) {
        SCOPED_TRACE(target);
        startOn(target);
        EXPECT_FALSE(Save::isLevelAvailable(16));
        EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{0, 0, 0})) << "asking changes nothing";
        // This sets only levelsFinished[14]. The flag for level 16 is written by the
        // isLevelAvailable(16) call further down, so the checks before and after that call cannot
        // be swapped. Level 17 stays shut, as the rule does not carry on beyond 16.
        Save::makeFinished(15);
        EXPECT_EQ(Save::data().levelsAvailableExpansion[0], 0) << "not until it is asked";
        EXPECT_TRUE(Save::isLevelAvailable(16));
        EXPECT_EQ(Save::data().levelsAvailableExpansion[0], 1);
        EXPECT_FALSE(Save::isLevelAvailable(17));
    }
}

// A record written before levels 16-18 existed: no expansion arrays at all.
TEST_F(SaveTest, OldRecordWithLevelFifteenFinished) {
    json old = {{"data",
                 {{"musicOn", false},
                  {"soundsOn", true},
                  {"levelsFinished", std::vector<int>(15, 1)},
                  {"levelsAvailable", std::vector<int>(15, 1)}}}};
    for (const char* target : ANDROID_TARGETS) {
        SCOPED_TRACE(target);
        // recordFile() does not fit here, because the premium target reads a file with its own
        // suffix.
        const fs::path file = dir / (std::string("Ravelholt_16") + (std::string(target) == "amazonPremium" ? "amazon" : "") + ".json");
        writeText(file, old.dump());
        startOn(target);
        EXPECT_FALSE(Save::data().musicOn);
        // The field is absent, so on Android load() replaces the default {1, 0, 0} with the
        // Android array {0, 0, 0}. Otherwise level 16 would already be open and the next check
        // would prove nothing about level 15.
        EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{0, 0, 0})) << "Android first values";
        EXPECT_TRUE(Save::isLevelAvailable(16));
        EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{1, 0, 0}));
        EXPECT_FALSE(Save::isLevelAvailable(17));
        // Until this save the newly opened level 16 exists only in memory. Afterwards the array is
        // present in the file, so the restart reads {1, 0, 0} and no longer applies the Android
        // first values to it.
        ASSERT_TRUE(Save::save());

        startOn(target);
        EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{1, 0, 0})) << "the next save stored it";
        fs::remove(file);
    }

    // On iOS such a record keeps the default expansion flags: level 16 is open at once.
    writeText(recordFile(), old.dump());
    startOn("ios");
    EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{1, 0, 0}));
    EXPECT_EQ(availableLevels(), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(SaveTest, OldAndroidRecordWithoutLevelFifteen) {
    std::vector<int> finished(15, 1);
    // Index 14 is level 15. With the fourteen levels before it finished, this single zero is what
    // keeps level 16 shut, and asking about 16 must then leave the record unchanged.
    finished[14] = 0;
    writeText(recordFile(), json{{"data", {{"levelsFinished", finished}}}}.dump());
    startOn("googlePlay");
    const SaveData before = Save::data();
    EXPECT_FALSE(Save::isLevelAvailable(16));
    EXPECT_EQ(Save::data(), before);
}

TEST_F(SaveTest, RoundTripOnEachStoreTarget) {
    for (const char* target : TARGETS) {
        SCOPED_TRACE(target);
        // The first three targets share a file, so googlePlay and amazonFree start from the record
        // the previous round saved. The check still holds because the expected copy is taken after
        // this round's changes.
        startOn(target);
        Save::data().musicOn = false;
        Save::data().soundsOn = false;
        Save::data().ratingShown = true;
        // The levels lie on both sides of the border between 15 and 16, so base and expansion
        // arrays both have to survive the trip.
        for (int level : {1, 2, 3, 15, 16, 17}) Save::makeFinished(level);
        for (int level : {2, 3, 4, 16, 17, 18}) Save::makeAvailable(level);
        Save::data().levelsAvailableAndroid[3] = 1;  // stored like every other field
        Save::data().levelsAvailableAndroidExpansion[1] = 1;
        const SaveData written = Save::data();
        ASSERT_TRUE(Save::save());

        startOn(target);
        EXPECT_EQ(Save::data(), written);
    }
    // Premium keeps its own entry; the other three share one.
    std::set<std::string> files;
    for (auto& f : filesInDir()) files.insert(f);
    EXPECT_EQ(files, (std::set<std::string>{"Ravelholt_16.json", "Ravelholt_16amazon.json"}));
}

TEST_F(SaveTest, TheFileHoldsEveryFieldUnderData) {
    // There is no load() here, so the record still has the plain defaults from SetUp. That is why
    // the stored arrays below show levels 10, 13 and 16 open even on an Android target: the
    // Android first values are applied by load().
    Helper::setPlatformForTesting("amazonPremium");
    Save::makeFinished(17);
    ASSERT_TRUE(Save::save());
    const json stored = json::parse(readText(dir / "Ravelholt_16amazon.json"));
    ASSERT_TRUE(stored.is_object());
    ASSERT_EQ(stored.size(), 1u);
    const json& d = stored.at("data");
    // The count fails when a field is added to or dropped from the file, so a change of format has
    // to be reflected here.
    EXPECT_EQ(d.size(), 9u);
    EXPECT_EQ(d.at("musicOn"), true);
    EXPECT_EQ(d.at("soundsOn"), true);
    EXPECT_EQ(d.at("ratingShown"), false);
    EXPECT_EQ(d.at("levelsFinished"), json(std::vector<int>(15, 0)));
    EXPECT_EQ(d.at("levelsAvailable"), json({1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(d.at("levelsAvailableAndroid"), json({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.at("levelsFinishedExpansion"), json({0, 1, 0}));
    EXPECT_EQ(d.at("levelsAvailableExpansion"), json({1, 0, 0}));
    EXPECT_EQ(d.at("levelsAvailableAndroidExpansion"), json({0, 0, 0}));
    // Nothing is left beside the record.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Ravelholt_16amazon.json"});
}

TEST_F(SaveTest, MissingFieldsKeepTheirDefaults) {
    writeText(recordFile(), R"({"data": {"soundsOn": false, "levelsAvailableExpansion": [0, 1, 0]}})");
    startOn("googlePlay");
    // levelsAvailable is missing from the file yet keeps the general defaults, with levels 10 and
    // 13 open, although the target is Android. The Android values for levels 1 to 15 are used when
    // there is no usable record at all.
    SaveData expected;
    expected.soundsOn = false;
    expected.levelsAvailableExpansion = {0, 1, 0};  // stored, so no Android first values for it
    EXPECT_EQ(Save::data(), expected);
}

TEST_F(SaveTest, FieldsOfTheWrongKindAreTreatedAsMissing) {
    struct Row {
        const char* field;
        const char* value;
    };
    // Each row spoils one field: a wrong type, a wrong array length, or one wrong entry among good
    // ones. A single bad entry rejects the whole array, with no partial reading. 99999999999 is an
    // integer but does not fit into 32 bits.
    const Row rows[] = {
        {"musicOn", "0"},
        {"musicOn", "\"false\""},
        {"soundsOn", "null"},
        {"ratingShown", "1"},
        {"levelsFinished", "\"111\""},
        {"levelsFinished", "[1, 1, 1]"},
        {"levelsAvailable", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]"},
        {"levelsAvailable", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1.5]"},
        {"levelsAvailable", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,true]"},
        {"levelsAvailable", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,\"1\"]"},
        {"levelsAvailableAndroid", "{}"},
        {"levelsFinishedExpansion", "[1, 1]"},
        {"levelsFinishedExpansion", "[1, 1, 99999999999]"},
        {"levelsAvailableAndroidExpansion", "[[1], 1, 1]"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.field) + " = " + r.value);
        // Every other field is stored in the right kind, away from its default.
        json good = {{"musicOn", false},
                     {"soundsOn", false},
                     {"ratingShown", true},
                     {"levelsFinished", std::vector<int>(15, 1)},
                     {"levelsAvailable", std::vector<int>(15, 1)},
                     {"levelsAvailableAndroid", std::vector<int>(15, 1)},
                     {"levelsFinishedExpansion", {1, 1, 1}},
                     {"levelsAvailableExpansion", {1, 1, 1}},
                     {"levelsAvailableAndroidExpansion", {1, 1, 1}}};
        SaveData expected;
        expected.ratingShown = true;
        expected.levelsFinished.fill(1);
        expected.levelsAvailable.fill(1);
        expected.levelsAvailableAndroid.fill(1);
        expected.levelsFinishedExpansion.fill(1);
        expected.levelsAvailableExpansion.fill(1);
        expected.levelsAvailableAndroidExpansion.fill(1);
        expected.musicOn = expected.soundsOn = false;
        const std::string f = r.field;
        // Only the spoiled field falls back to its default; the rest must come through as stored.
        // levelsAvailableExpansion has no row and so no line here, as its fallback depends on the
        // target and is tested separately.
        const SaveData defaults;
        if (f == "musicOn") expected.musicOn = defaults.musicOn;
        if (f == "soundsOn") expected.soundsOn = defaults.soundsOn;
        if (f == "ratingShown") expected.ratingShown = defaults.ratingShown;
        if (f == "levelsFinished") expected.levelsFinished = defaults.levelsFinished;
        if (f == "levelsAvailable") expected.levelsAvailable = defaults.levelsAvailable;
        if (f == "levelsAvailableAndroid") expected.levelsAvailableAndroid = defaults.levelsAvailableAndroid;
        if (f == "levelsFinishedExpansion") expected.levelsFinishedExpansion = defaults.levelsFinishedExpansion;
        if (f == "levelsAvailableAndroidExpansion")
            expected.levelsAvailableAndroidExpansion = defaults.levelsAvailableAndroidExpansion;
        good[f] = json::parse(r.value);

        // Cleared for each row, so a field name found in the log comes from this load and not from
        // an earlier one.
        logLines.clear();
        writeText(recordFile(), json{{"data", good}}.dump());
        startOn("ios");
        EXPECT_EQ(Save::data(), expected);
        // The quotes are part of the search: levelsAvailable is also the beginning of
        // levelsAvailableAndroid, and without them the wrong field could match.
        EXPECT_TRUE(logMentions("\"" + f + "\"")) << "the log names the field";
        EXPECT_TRUE(fs::exists(recordFile())) << "a record with a bad field is still the record";
    }
}

TEST_F(SaveTest, UnusableExpansionFlagsTakeTheAndroidFirstValues) {
    // The string counts as missing, so the Android array takes over, and it is the one stored in
    // this same record. The result {0, 0, 1} matches neither default, {1, 0, 0} nor {0, 0, 0}, so
    // it can only come from the file.
    writeText(recordFile(), R"({"data": {"levelsAvailableExpansion": "yes", "levelsAvailableAndroidExpansion": [0, 0, 1]}})");
    startOn("amazonFree");
    EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{0, 0, 1}));
    EXPECT_EQ(Save::data().levelsAvailable, SaveData{}.levelsAvailable) << "a stored record: no first values for 1-15";
}

TEST_F(SaveTest, ExtraKeysAreIgnored) {
    // One unknown key stands beside data and one inside it; neither may make the record count as
    // bad.
    writeText(recordFile(), R"({"version": 3, "data": {"ratingShown": true, "levelsSkipped": [1, 2]}})");
    startOn("ios");
    SaveData expected;
    expected.ratingShown = true;
    EXPECT_EQ(Save::data(), expected);
}

TEST_F(SaveTest, AFileThatIsNotARecordIsKeptAside) {
    // Keys are case-sensitive, so "Data" is not "data", and the value under it must be an object.
    // The explicit length 14 is needed because that text starts with a zero byte, where the string
    // would otherwise end and repeat the empty case. The last text is well-formed JSON that stands
    // out only by its length of 70012 bytes.
    const std::string rows[] = {
        "",
        "{",
        "not json at all",
        "[]",
        "null",
        "{}",
        R"({"Data": {}})",
        R"({"data": 5})",
        R"({"data": [true, true]})",
        std::string("\0\xff\xfe{\"data\":{}}", 14),
        "{\"data\": {}}" + std::string(70000, ' '),
    };
    int n = 0;
    for (const auto& text : rows) {
        SCOPED_TRACE("case " + std::to_string(n++));
        // Each round leaves a set-aside file and a good record behind. The directory is emptied so
        // that the check for exactly one file speaks of this round alone.
        fs::remove_all(dir);
        fs::create_directory(dir);
        logLines.clear();
        writeText(recordFile(), text);
        startOn("googlePlay");

        EXPECT_EQ(availableLevels(), (std::set<int>{1})) << "first-run values";
        EXPECT_EQ(Save::data().levelsAvailableExpansion, (SaveData::ExpansionFlags{0, 0, 0}));
        EXPECT_FALSE(fs::exists(recordFile()));
        const auto files = filesInDir();
        // Fatal on purpose, since the lines below index files[0].
        ASSERT_EQ(files.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test. What follows
        // ".bad-" is left open.
        EXPECT_EQ(files[0].rfind("Ravelholt_16.json.bad-", 0), 0u) << files[0];
        EXPECT_EQ(readText(dir / files[0]), text) << "kept as it was";
        EXPECT_TRUE(logMentions(files[0]));

        // Play goes on, and the next save writes a good record.
        Save::makeFinished(1);
        Save::makeAvailable(2);
        ASSERT_TRUE(Save::save());
        startOn("googlePlay");
        EXPECT_EQ(availableLevels(), (std::set<int>{1, 2}));
        EXPECT_EQ(finishedLevels(), (std::set<int>{1}));
    }
}

TEST_F(SaveTest, ADirectoryInPlaceOfTheRecordIsKeptAside) {
    fs::create_directory(recordFile());
    // With something inside, the directory cannot simply be removed with rmdir; it has to be moved
    // away whole.
    writeText(recordFile() / "inside", "x");
    startOn("ios");
    EXPECT_EQ(availableLevels(), (std::set<int>{1, 10, 13, 16}));
    EXPECT_FALSE(fs::exists(recordFile()));
    // A file cannot be renamed over a directory, so this save depends on load() having freed the
    // name.
    ASSERT_TRUE(Save::save());
    startOn("ios");
    EXPECT_EQ(Save::data(), SaveData{});
}

TEST_F(SaveTest, TwoBadFilesInOneSecondAreBothKept) {
    // The loads run back to back, so the names for the files set aside must differ even if the
    // clock has hardly moved.
    for (int i = 0; i < 3; ++i) {
        writeText(recordFile(), "broken " + std::to_string(i));
        startOn("ios");
    }
    std::set<std::string> kept;
    // Compared by content because the kept names are not known here. A file overwritten by a later
    // one would be missing from the set.
    for (auto& f : filesInDir()) kept.insert(readText(dir / f));
    EXPECT_EQ(kept, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(SaveTest, UnfinishedTemporariesAreClearedAtLoad) {
    writeText(dir / "Ravelholt_16.json.tmp-abc123", "{\"data\": {");
    writeText(dir / "Ravelholt_16.json.tmp-zzzzzz", "");
    // Has the same kind of suffix but belongs to another name: the clearing must match the
    // record's own name in front of ".tmp-" and not just the suffix.
    writeText(dir / "other.json.tmp-abc123", "not ours");
    startOn("ios");
    std::set<std::string> files;
    for (auto& f : filesInDir()) files.insert(f);
    EXPECT_EQ(files, (std::set<std::string>{"other.json.tmp-abc123"}));
}

TEST_F(SaveTest, AMissingStorageDirectoryIsCreated) {
    // Two levels are missing, so creating only the last one would not be enough.
    platform::services().storageDir = dir / "deeper" / "still";
    startOn("ios");
    Save::data().ratingShown = true;
    ASSERT_TRUE(Save::save());
    EXPECT_TRUE(fs::is_regular_file(dir / "deeper" / "still" / "Ravelholt_16.json"));
}

TEST_F(SaveTest, SavingIntoAReadOnlyDirectoryIsLoggedAndPlayGoesOn) {
    startOn("ios");
    ASSERT_TRUE(Save::save());
    const std::string before = readText(recordFile());
    // Done after the first save, which supplies the old record to protect. Such a directory still
    // lets an existing file be rewritten in place, so the failure expected below also shows that
    // saving goes through a new file.
    if (!makeReadOnly()) GTEST_SKIP() << "cannot make a directory read-only here";

    Save::makeFinished(1);
    // Starts as true, so the later check for false passes only if save() really returned false.
    bool saved = true;
    EXPECT_NO_THROW(saved = Save::save());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(logMentions("saving failed"));
    EXPECT_TRUE(Save::isLevelFinished(1)) << "the record in memory stands";
    EXPECT_EQ(readText(recordFile()), before) << "the old record is untouched";
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Ravelholt_16.json"});
}

TEST_F(SaveTest, SavingWhereNoDirectoryCanBeMadeIsLogged) {
    writeText(dir / "blocker", "a file, not a directory");
    // The parent is a regular file, so creating the directory fails for root as well and no
    // permissions need changing. load() has to cope with the same path first.
    platform::services().storageDir = dir / "blocker" / "glimwarden";
    startOn("ios");
    bool saved = true;
    EXPECT_NO_THROW(saved = Save::save());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(logMentions("progress not saved"));
}

// A write that runs out of room (the file-size limit stands in for a full disk):
// the old record stays and no temporary is left behind.
TEST_F(SaveTest, AShortWriteLeavesTheOldRecord) {
    startOn("ios");
    ASSERT_TRUE(Save::save());
    const std::string before = readText(recordFile());

    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
    // save() can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The record is longer than 100 bytes by its field names alone, so the write runs out partway.
    // Only the soft limit is lowered; the hard limit stays, which is what allows an unprivileged
    // process to raise it again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Makes the new record differ from the old one, so an unchanged file afterwards shows that
    // nothing of the new record reached it.
    Save::makeFinished(3);
    bool saved = true;
    EXPECT_NO_THROW(saved = Save::save());
    // Restored before the checks because the limit covers every file the process writes, including
    // redirected test output. No fatal assertion may stand between lowering and restoring it, as
    // that would return early and leave the limit low.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(logMentions("saving failed: cannot write"));
    EXPECT_EQ(readText(recordFile()), before);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Ravelholt_16.json"});
}

TEST_F(SaveTest, WithoutAStorageDirectoryTheRecordLivesInMemory) {
    // An empty path means there is nowhere to store. load() still has to give the first-run values
    // of the target, and save() reports failure instead of picking some other place.
    platform::services().storageDir.clear();
    startOn("googlePlay");
    EXPECT_EQ(availableLevels(), (std::set<int>{1}));
    EXPECT_FALSE(Save::save());
    EXPECT_TRUE(logMentions("no private storage directory"));
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporary) {
    char tmpl[] = "/tmp/glim-atomic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // A non-empty directory cannot be replaced by a file.
    fs::create_directories(dir / "target" / "inside");
    // The temporary can be written, since the directory itself is writable; it is the final rename
    // onto "target" that fails. The listing below then shows whether the temporary was cleaned up.
    auto r = platform::AtomicFile::write(dir / "target", "new");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("target"), std::string::npos) << r.error;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"target"});

    auto ok = platform::AtomicFile::write(dir / "plain", "contents");
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(readText(dir / "plain"), "contents");
    // The mask drops the set-id and sticky bits, leaving the ordinary permissions, which must be
    // exactly 0600: read and write for the owner and nothing for others.
    EXPECT_EQ(fs::status(dir / "plain").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // This case uses no fixture, so it has to remove its directory itself.
    fs::remove_all(dir);
}

}  // namespace
