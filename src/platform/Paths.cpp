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

std::filesystem::path Paths::walkthroughFile(int level) {
    return std::filesystem::path("walkthroughs") / ("room" + std::to_string(level) + ".scn");
}

std::filesystem::path Paths::homeDir() {
    if (auto home = env("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

std::filesystem::path Paths::storageDir(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    if (auto xdg = env("XDG_DATA_HOME")) {
        std::filesystem::path p(*xdg);
        if (p.is_absolute()) return p / APP_DIR_NAME;
    }
    std::filesystem::path home = homeDir();
    if (home.empty()) home = std::filesystem::temp_directory_path();
    return home / ".local" / "share" / APP_DIR_NAME;
}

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
