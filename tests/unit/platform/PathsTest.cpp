#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Paths.h"

namespace {

// Sets or unsets an environment variable for one test and puts it back after.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

using platform::Paths;

// The storage and the cache directory follow their XDG variable when it is
// absolute and fall back to their place in the home directory.
TEST(Paths, XdgDirectoriesFollowTheirVariableAndFallBackToHome) {
    struct Dir {
        const char* variable;
        std::filesystem::path (*find)();
        std::string fallback;
    };
    const Dir dirs[] = {
        {"XDG_DATA_HOME", [] { return Paths::storageDir(); }, "/home/tester/.local/share/glimwarden"},
        {"XDG_CACHE_HOME", [] { return Paths::cacheDir(); }, "/home/tester/.cache/glimwarden"},
    };
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;  // empty: the fallback
    };
    const Case cases[] = {
        {"/srv/xdg", "/srv/xdg/glimwarden"},
        {"/srv/xdg/", "/srv/xdg/glimwarden"},
        {std::nullopt, ""},
        {"", ""},               // set but empty: ignored
        {"relative/data", ""},  // relative: ignored
    };
    EnvVar home("HOME", "/home/tester");
    for (const auto& d : dirs) {
        for (const auto& c : cases) {
            EnvVar xdg(d.variable, c.xdg);
            std::filesystem::path expected = c.expected.empty() ? d.fallback : c.expected;
            EXPECT_EQ(d.find().lexically_normal(), expected.lexically_normal())
                << d.variable << "=" << c.xdg.value_or("(unset)");
        }
    }
}

TEST(Paths, CommandLineDirectoryWins) {
    EnvVar xdg("XDG_DATA_HOME", "/srv/xdg");
    EXPECT_EQ(Paths::storageDir("/tmp/run-data"), std::filesystem::path("/tmp/run-data"));
}

TEST(Paths, HomeFromPasswordDatabaseWhenHomeIsUnset) {
    EnvVar home("HOME", std::nullopt);
    EnvVar xdg("XDG_DATA_HOME", std::nullopt);
    std::filesystem::path dir = Paths::storageDir();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "glimwarden");
    EXPECT_EQ(dir.parent_path().filename(), "share");
}

TEST(Paths, InstallDirCanBeMovedByTheEnvironment) {
    {
        EnvVar assets("GLIMWARDEN_ASSET_DIR", "/opt/glimwarden/assets");
        EXPECT_EQ(Paths::installDir(), std::filesystem::path("/opt/glimwarden/assets"));
    }
    EnvVar assets("GLIMWARDEN_ASSET_DIR", std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(Paths::installDir() / "art")) << Paths::installDir();
}

// Where a binary finds the assets: an installed one in <prefix>/share/glimwarden, from games/ or
// bin/, wherever the prefix was moved; one in the build tree through the marker the build leaves.
TEST(Paths, AssetsAreFoundBesideTheBinary) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "glim-assets-beside-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path base = pattern;
    fs::create_directories(base / "moved" / "share" / "glimwarden");
    fs::create_directories(base / "build");
    std::ofstream(base / "build" / Paths::BUILD_TREE_MARKER) << "/src/glimwarden/assets\n";
    fs::create_directories(base / "bare");

    struct Case {
        fs::path executable;
        fs::path expected;
    };
    const Case cases[] = {
        {base / "moved" / "games" / "glimwarden", base / "moved" / "share" / "glimwarden"},
        {base / "moved" / "bin" / "glimwarden", base / "moved" / "share" / "glimwarden"},
        {base / "build" / "glimwarden", "/src/glimwarden/assets"},
        // Neither: the installed path, so that the error names where the assets belong.
        {base / "bare" / "glimwarden", base / "share" / "glimwarden"},
    };
    for (const auto& c : cases) EXPECT_EQ(Paths::assetDirBeside(c.executable), c.expected) << c.executable;
    fs::remove_all(base);
}

// The replay in the game loads each level's walkthrough from the assets it was installed with.
TEST(Paths, EveryLevelsWalkthroughIsShippedWithTheAssets) {
    constexpr int LEVELS = 18;
    EnvVar assets("GLIMWARDEN_ASSET_DIR", std::nullopt);
    for (int level = 1; level <= LEVELS; ++level) {
        std::filesystem::path file = Paths::installDir() / Paths::walkthroughFile(level);
        std::ifstream in(file);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "start level " + std::to_string(level)) << file;
    }
}

TEST(Paths, EnsureDirectoryCreatesParentsAndReportsFailure) {
    auto base = std::filesystem::temp_directory_path() / ("glim-paths-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    EXPECT_TRUE(Paths::ensureDirectory(base / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(base / "a" / "b"));
    // A file in the way cannot become a directory.
    { std::FILE* f = std::fopen((base / "file").c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
    EXPECT_FALSE(Paths::ensureDirectory(base / "file" / "sub"));
    std::filesystem::remove_all(base);
}

}  // namespace
