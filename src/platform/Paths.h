#pragma once
// Where the game's files live.
//  - Install directory: the shipped assets (read only). GLIMWARDEN_ASSET_DIR in
//    the environment wins; otherwise it is found from where the running binary
//    lies (assetDirBeside), so an installed game can be moved as a whole.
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

    // Next to a binary run from the build tree: one line naming the assets it was built with.
    // The build writes it; an install never carries it.
    static constexpr const char* BUILD_TREE_MARKER = "glimwarden-assets.path";

    static std::filesystem::path installDir();
    // The assets for a binary at `executable`: <prefix>/share/glimwarden when the binary lies in
    // <prefix>/games or <prefix>/bin (the installed layout), else the folder named by the
    // build-tree marker beside it. Neither: the installed path, after a log line.
    static std::filesystem::path assetDirBeside(const std::filesystem::path& executable);
    // A level's walkthrough (its solution, captioned for players) among the shipped assets,
    // relative to the install directory: walkthroughs/roomN.scn.
    static std::filesystem::path walkthroughFile(int level);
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
