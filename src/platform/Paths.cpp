#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/Services.h"

#ifndef GLIM_ASSET_DIR
#define GLIM_ASSET_DIR "assets"
#endif

namespace platform {

namespace {
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}
}  // namespace

std::filesystem::path Paths::installDir() {
    if (auto dir = env("GLIMWARDEN_ASSET_DIR")) return *dir;
    return GLIM_ASSET_DIR;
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
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        log("Paths: cannot create directory " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
