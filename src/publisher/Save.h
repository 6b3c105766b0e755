#pragma once
// publisher::Save: the player's stored progress and settings.
//
// `data()` is the one shared record of the run (it lives in the game context);
// it holds the defaults (SaveData) until load(). The application root calls load() once at start-up, before
// anything reads the record; the level flow and the options screens change
// fields and call save(), which writes the whole record at once. Flags only go
// from 0 to 1: nothing here clears one.
//
// Storage: the entry "Ravelholt_16" ("Ravelholt_16amazon" on amazonPremium) is
// the file <private storage>/<entry>.json (see SaveRecord.h for its form),
// replaced atomically by save(). A file that is not a record is renamed aside
// to "<entry>.json.bad-<UTC time>" and the first-run defaults stand. Neither
// load() nor save() throws; failures go to the debug log. docs/progress.md has
// the details.
//
// Level numbers outside 1-18 are allowed everywhere: queries answer false and
// makeAvailable/makeFinished change nothing (the level flow calls
// makeAvailable(19) after the last level).
#include <filesystem>
#include <string>

#include "publisher/SaveData.h"

namespace publisher {

class Save {
public:
    Save() = delete;

    static constexpr int MAXIMUM_LEVEL = 18;
    static constexpr int MAXIMUM_PAGES = MAXIMUM_LEVEL / 3;  // level-select pages of three levels
    static constexpr const char* ENTRY_NAME = "Ravelholt_16";
    static constexpr const char* PREMIUM_SUFFIX = "amazon";
    static constexpr const char* FILE_EXTENSION = ".json";
    static constexpr const char* BAD_INFIX = ".bad-";

    // The record of the run, kept in the current game context.
    static SaveData& data();

    static constexpr int maximumLevel() { return MAXIMUM_LEVEL; }
    static constexpr int maximumPages() { return MAXIMUM_PAGES; }

    // In memory only; the caller calls save().
    static void makeAvailable(int level);
    static void makeFinished(int level);

    // Level 16 becomes available (in memory) on this query once level 15 is
    // finished, so a record from before levels 16-18 existed still reaches it.
    static bool isLevelAvailable(int level);
    static bool isLevelFinished(int level);

    // Fills `data` from storage. Without a stored record (first run, or a bad
    // file set aside) the defaults stand, with the Android first values on the
    // Android store targets.
    static void load();
    // Writes all of `data` and flushes it to disk before returning. A failure
    // (read-only or full disk, no storage directory) is logged and the game
    // goes on; the result only tells whether the record reached the disk.
    static bool save();

    // The entry name for the store target now in force, and its file.
    static std::string entryName();
    static std::filesystem::path recordPath();
};

}  // namespace publisher
