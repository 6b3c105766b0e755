#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
