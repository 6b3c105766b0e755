#pragma once
// Where the game's files live.
//  - Install directory: the shipped assets (read only). GLIMWARDEN_ASSET_DIR in
//    the environment wins; otherwise the directory the build was configured with.
//  - Private storage directory: the progress record and the downloaded
//    catalogue. `--data-dir` wins; otherwise $XDG_DATA_HOME/glimwarden when
//    XDG_DATA_HOME is set to an absolute path (relative values are ignored, as
//    the XDG base directory rules say), else ~/.local/share/glimwarden.
//  - Cache directory: what can be made again (rendered sounds).
//    $XDG_CACHE_HOME/glimwarden when XDG_CACHE_HOME is absolute, else
//    ~/.cache/glimwarden.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Paths {
public:
    static constexpr const char* APP_DIR_NAME = "glimwarden";

    static std::filesystem::path installDir();
    // The private storage directory; `override` (from the command line) wins
    // when it is not empty. The directory is not created here.
    static std::filesystem::path storageDir(const std::filesystem::path& override = {});
    // The cache directory (not created here).
    static std::filesystem::path cacheDir();
    // The user's home directory: $HOME, else the password database; empty when neither is known.
    static std::filesystem::path homeDir();
    // Creates the directory (and its parents); false, with a log line, when that fails.
    static bool ensureDirectory(const std::filesystem::path& dir);
};

}  // namespace platform
