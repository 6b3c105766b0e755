/*
 * Keeps the player's progress in the game context's record and moves it to and from one JSON file.
 * Loading checks the file in steps, parses it into a copy and replaces the shared record only if
 * the text is a record; then, on Android, it picks the first availability by what was found. Level
 * queries and changes go through one lookup that maps a level number to its flag. Saving turns the
 * whole record into text and hands it to AtomicFile.
 */
#include "publisher/Save.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "context/GameContext.h"
#include "context/Helper.h"
#include "platform/AtomicFile.h"
#include "platform/Services.h"
#include "publisher/SaveRecord.h"

namespace publisher {

SaveData& Save::data() { return game::GameContext::current().state<SaveData>(); }

namespace {

using menuAssets::Helper;
namespace fs = std::filesystem;

void logLine(const std::string& line) { platform::log("progress: " + line); }

// The flag of `level` in the base array while level - 1 is below its length,
// else in the expansion array up to the last level; nullptr outside 1-18.
int* flagOf(SaveData::BaseFlags& base, SaveData::ExpansionFlags& expansion, int level) {
    // Must come first: level 0 would pass the MAXIMUM_LEVEL test below and index the expansion
    // array at -16.
    if (level < 1) return nullptr;
    if (static_cast<std::size_t>(level - 1) < base.size()) return &base[level - 1];
    // Level 15 is still base[14]; level 16 gives expansion[0] and level 18 expansion[2], while 19
    // falls through to nullptr.
    if (level <= Save::MAXIMUM_LEVEL) return &expansion[level - 1 - SaveData::BASE_LEVELS];
    return nullptr;
}

// The stamp is 16 characters without colons or spaces, so it fits the buffer and can be part of a
// file name.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Moves a file that is not a record out of the way, keeping it for a look later.
void setAside(const fs::path& file, const std::string& why) {
    std::error_code ec;
    fs::path aside = file.string() + Save::BAD_INFIX + utcStamp();
    // The stamp only resolves seconds, so a second bad file within the same second gets "-2", the
    // next "-3". Without this the rename could replace a file kept earlier.
    for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n)
        aside = file.string() + Save::BAD_INFIX + utcStamp() + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec)
        logLine(file.string() + " is not a progress record (" + why + ") and cannot be set aside (" + ec.message() +
                "); using the defaults");
    else
        logLine(file.string() + " is not a progress record (" + why + "); kept as " + aside.filename().string() +
                ", using the defaults");
}

// Tells load() whether a record was taken over, which decides if the Android first values apply.
enum class Stored { NONE, RECORD };

// Reads the stored record into data. NONE when there is none to use.
Stored readStored(const fs::path& file, bool& hasExpansion) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        // A missing file is the ordinary first run and is not logged. With other errors the file
        // stays where it is, unlike the cases below.
        if (ec && ec != std::errc::no_such_file_or_directory)
            logLine("cannot look at " + file.string() + ": " + ec.message() + "; using the defaults");
        return Stored::NONE;
    }
    if (!fs::is_regular_file(status)) {
        setAside(file, "not a regular file");
        return Stored::NONE;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Set aside rather than left for the next save to replace unread.
        setAside(file, std::string("cannot open: ") + std::strerror(errno));
        return Stored::NONE;
    }
    std::string text;
    text.reserve(1024);
    char buf[4096];
    // The last chunk is usually short: read() then fails, but gcount() still holds its bytes. A
    // 5000-byte file arrives as 4096 and then 904.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Stops soon after the limit instead of loading a huge file; the text is then over
        // MAX_BYTES, so SaveRecord::read refuses it and the file is set aside.
        if (text.size() > SaveRecord::MAX_BYTES) break;
    }
    if (in.bad()) {
        setAside(file, "read error");
        return Stored::NONE;
    }
    // Starts from the current record, so fields that are absent or of the wrong kind keep their
    // present values. Working on a copy leaves the shared record unchanged if the text is refused.
    SaveData stored = Save::data();
    SaveRecord::ReadResult result = SaveRecord::read(text, stored);
    if (!result.isRecord) {
        setAside(file, result.error);
        return Stored::NONE;
    }
    for (const std::string& field : result.badFields)
        logLine(file.string() + ": field \"" + field + "\" is of the wrong kind; its default is kept");
    Save::data() = stored;
    hasExpansion = result.hasExpansion;
    return Stored::RECORD;
}

}  // namespace

void Save::makeAvailable(int level) {
    if (int* f = flagOf(data().levelsAvailable, data().levelsAvailableExpansion, level)) *f = 1;
}

void Save::makeFinished(int level) {
    if (int* f = flagOf(data().levelsFinished, data().levelsFinishedExpansion, level)) *f = 1;
}

bool Save::isLevelFinished(int level) {
    int* f = flagOf(data().levelsFinished, data().levelsFinishedExpansion, level);
    return f && *f == 1;
}

bool Save::isLevelAvailable(int level) {
    // The flag is set before it is read, so this same query already answers true.
    if (level == SaveData::BASE_LEVELS + 1 && isLevelFinished(SaveData::BASE_LEVELS))
        makeAvailable(level);
    int* f = flagOf(data().levelsAvailable, data().levelsAvailableExpansion, level);
    return f && *f == 1;
}

std::string Save::entryName() {
    std::string name = ENTRY_NAME;
    if (Helper::isAmazonPremium()) name += PREMIUM_SUFFIX;
    return name;
}

fs::path Save::recordPath() {
    const fs::path& dir = platform::services().storageDir;
    // An empty path is the signal for no storage; load() and save() both test for it before
    // touching the disk.
    if (dir.empty()) return {};
    return dir / (entryName() + FILE_EXTENSION);
}

void Save::load() {
    try {
        bool hasExpansion = false;
        Stored stored = Stored::NONE;
        fs::path file = recordPath();
        if (file.empty()) {
            logLine("no private storage directory; progress is kept in memory only");
        } else {
            if (int n = platform::AtomicFile::removeLeftovers(file); n > 0)
                logLine("removed " + std::to_string(n) + " unfinished temporary file(s) of " + file.string());
            stored = readStored(file, hasExpansion);
        }
        if (Helper::isAndroid()) {
            // Without a record, the Android values leave only level 1 open, where the defaults
            // also open 10, 13 and 16. A record whose expansion availability is absent or
            // malformed keeps its base levels and takes just the Android expansion flags.
            if (stored == Stored::NONE) data().levelsAvailable = data().levelsAvailableAndroid;
            if (stored == Stored::NONE || !hasExpansion)
                data().levelsAvailableExpansion = data().levelsAvailableAndroidExpansion;
        }
    } catch (const std::exception& e) {
        logLine(std::string("loading failed: ") + e.what() + "; using what was read so far");
    } catch (...) {
        logLine("loading failed; using what was read so far");
    }
}

bool Save::save() {
    try {
        fs::path file = recordPath();
        if (file.empty()) {
            logLine("no private storage directory; progress not saved");
            return false;
        }
        // create_directories also returns false when the directory already exists, so the error
        // code decides, not the return value.
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            logLine("cannot create " + file.parent_path().string() + ": " + ec.message() + "; progress not saved");
            return false;
        }
        platform::AtomicFile::Result r = platform::AtomicFile::write(file, SaveRecord::write(data()));
        if (!r.ok) {
            logLine("saving failed: " + r.error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        logLine(std::string("saving failed: ") + e.what());
    } catch (...) {
        logLine("saving failed");
    }
    // Reached only after an exception; the other paths have returned by now.
    return false;
}

}  // namespace publisher
