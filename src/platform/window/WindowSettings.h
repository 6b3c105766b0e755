#pragma once
// The window's own settings between runs: its size, position and full-screen
// state, in a small text file next to the progress record (never inside it:
// the record's format is fixed). One "key=value" a line:
//
//   x=120
//   y=80
//   width=1280
//   height=648
//   fullscreen=0
//
// Rules of use:
//  - load() gives nothing for a missing file, and for a broken one (a line
//    that is not key=value, an unknown key, a number out of range, a key
//    missing) it logs why and gives nothing: the window opens as on a first run.
//  - save() replaces the file atomically (AtomicFile); a failure is a log line
//    and false, and the game goes on.
#include <filesystem>
#include <optional>
#include <string>

namespace platform::window {

struct WindowSettings {
    static constexpr const char* FILE_NAME = "window.txt";
    static constexpr int MIN_SIZE = 200;
    static constexpr int MAX_SIZE = 16384;
    static constexpr int MAX_OFFSET = 65536;  // positions beyond any desktop are broken values

    int x = 0, y = 0;  // the window's top-left corner on the desktop
    int width = 1280, height = 648;
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;

    // The file in the storage directory.
    static std::filesystem::path fileIn(const std::filesystem::path& storageDir);

    // Parses the text; nullopt and `why` for a broken one.
    static std::optional<WindowSettings> parse(const std::string& text, std::string& why);
    std::string text() const;

    static std::optional<WindowSettings> load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;
};

}  // namespace platform::window
