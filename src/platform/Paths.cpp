/*
 * Works out the asset, storage and cache directories from the environment, the running binary and
 * the user's home. Each lookup tries its sources in a fixed order and falls through to the next
 * one when a source is unset or unusable. Only ensureDirectory() creates anything.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/Services.h"

namespace platform {

namespace {
// An unset variable and one set to an empty string both come back as nullopt, so callers treat
// them alike.
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}
}  // namespace

std::filesystem::path Paths::installDir() {
    if (auto dir = env("GLIMWARDEN_ASSET_DIR")) return *dir;
    std::error_code ec;
    // The link is resolved to the real binary, so starting the game through a symlink still finds
    // the assets beside the real file.
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) {
        log("Paths: cannot tell where the game's binary lies (/proc/self/exe: " + ec.message() +
            "); set GLIMWARDEN_ASSET_DIR to the game's assets");
        return {};
    }
    return assetDirBeside(self);
}

std::filesystem::path Paths::assetDirBeside(const std::filesystem::path& executable) {
    const std::filesystem::path binDir = executable.parent_path();
    // For /opt/g/bin/game, binDir is /opt/g/bin and this gives /opt/g/share/glimwarden.
    const std::filesystem::path installed = (binDir.parent_path() / "share" / APP_DIR_NAME).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;

    // Reached only when the installed folder does not exist, so an installed layout wins over a
    // marker. Only the first line is read, and an empty one counts as no marker.
    std::ifstream marker(binDir / BUILD_TREE_MARKER);
    std::string built;
    if (marker && std::getline(marker, built) && !built.empty()) return built;

    log("Paths: no game assets at " + installed.string() + " (nor a " + BUILD_TREE_MARKER + " beside " +
        executable.string() + "); set GLIMWARDEN_ASSET_DIR to the game's assets");
    return installed;
}

std::filesystem::path Paths::walkthroughFile(int level) {
    return std::filesystem::path("walkthroughs") / ("room" + std::to_string(level) + ".scn");
}

std::filesystem::path Paths::homeDir() {
    if (auto home = env("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

namespace {
// $<xdgVariable>/glimwarden when it is absolute, else ~/<fallback>/glimwarden.
std::filesystem::path xdgDir(const char* xdgVariable, const std::filesystem::path& fallback) {
    if (auto xdg = env(xdgVariable)) {
        std::filesystem::path p(*xdg);
        // A relative value such as "data" is skipped and the home directory is used instead.
        if (p.is_absolute()) return p / Paths::APP_DIR_NAME;
    }
    std::filesystem::path home = Paths::homeDir();
    if (home.empty()) home = std::filesystem::temp_directory_path();
    return home / fallback / Paths::APP_DIR_NAME;
}
}  // namespace

std::filesystem::path Paths::storageDir(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    return xdgDir("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path Paths::cacheDir() { return xdgDir("XDG_CACHE_HOME", ".cache"); }

bool Paths::ensureDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    // The return value is ignored because it is also false when the directory already exists; ec
    // tells a real failure.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        log("Paths: cannot create directory " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
