/*
 * Converts the window's geometry to key=value text and back, and keeps that text in a file.
 * Loading does one bounded read, passes the text to the parser and logs the reason if it is
 * refused; saving passes the serialised text to an atomic write. Parsing is all or nothing, so a
 * caller gets either five checked values or no settings.
 */
#include "platform/window/WindowSettings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Services.h"

namespace platform::window {

namespace {

constexpr std::size_t MAX_FILE_BYTES = 4096;  // a few short lines; more is not this file

// Succeeds only if the entire string is a decimal number from lo to hi, and leaves out untouched
// otherwise. With the size limits 200 to 16384, "1280" is accepted, "1280px" fails because strtol
// stops at the p, and "150" is too small.
bool toInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

}  // namespace

std::filesystem::path WindowSettings::fileIn(const std::filesystem::path& storageDir) { return storageDir / FILE_NAME; }

std::optional<WindowSettings> WindowSettings::parse(const std::string& text, std::string& why) {
    WindowSettings s;
    // Maps each key to its field in s, so one branch below can fill either of two fields.
    std::map<std::string, int*> numbers = {{"x", &s.x}, {"y", &s.y}, {"width", &s.width}, {"height", &s.height}};
    int fullscreen = 0;
    std::map<std::string, bool> seen;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline keeps the carriage return of a CRLF line, and toInt would refuse it as trailing
        // text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            why = "a line is not key=value: \"" + line.substr(0, 40) + "\"";
            return std::nullopt;
        }
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        bool ok;
        if (key == "fullscreen") ok = toInt(value, 0, 1, fullscreen);
        else if (key == "width" || key == "height") ok = toInt(value, MIN_SIZE, MAX_SIZE, *numbers[key]);
        else if (key == "x" || key == "y") ok = toInt(value, -MAX_OFFSET, MAX_OFFSET, *numbers[key]);
        else {
            why = "unknown key \"" + key.substr(0, 40) + "\"";
            return std::nullopt;
        }
        if (!ok) {
            why = "bad value for " + key + ": \"" + value.substr(0, 40) + "\"";
            return std::nullopt;
        }
        // A repeated key is accepted and its last value stands.
        seen[key] = true;
    }
    // The fields have defaults, so a missing key would otherwise go unnoticed.
    for (const char* key : {"x", "y", "width", "height", "fullscreen"}) {
        if (!seen[key]) {
            why = std::string("the key ") + key + " is missing";
            return std::nullopt;
        }
    }
    s.fullscreen = fullscreen == 1;
    return s;
}

std::string WindowSettings::text() const {
    return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\nwidth=" + std::to_string(width) +
           "\nheight=" + std::to_string(height) + "\nfullscreen=" + (fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowSettings> WindowSettings::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;  // a first run
    std::ifstream in(file, std::ios::binary);
    // The extra byte tells a file of exactly 4096 bytes from a longer one.
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    std::string why;
    // A short file ends at eof and a long one fills the buffer with the stream still good; neither
    // state means that opening or reading failed.
    if (!in.eof() && !in.good()) why = "it cannot be read";
    else if (text.size() > MAX_FILE_BYTES) why = "it is too long";
    std::optional<WindowSettings> s;
    if (why.empty()) s = parse(text, why);
    if (!s) log("window settings: ignoring " + file.string() + " (" + why + "); the window opens at its first-run size");
    return s;
}

bool WindowSettings::save(const std::filesystem::path& file) const {
    AtomicFile::Result r = AtomicFile::write(file, text());
    if (!r.ok) log("window settings: not saved: " + r.error);
    return r.ok;
}

}  // namespace platform::window
