// Files made to hurt the loader: huge ids, files that never end, paths that
// take forever to fill. Each is refused (or read) quickly with a clear message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "art/ArtLibrary.h"

using namespace runtime;
using art::ArtError;
using art::ArtLibrary;

namespace {

std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ArtError& e) {
        return e.what();
    }
    return "";
}

// The name the child made from `<rect id=ID>` gets ("" when the id is an editor's own).
std::string nameFromId(const std::string& id) {
    auto root = ArtLibrary::loadFromString("<svg><rect id='" + id + "' width='1' height='1'/></svg>", "mem.svg");
    auto child = root->childAt(0);
    return child->name().rfind("instance", 0) == 0 ? "" : child->name();
}

TEST(HostileArt, EditorIdsAreRecognisedWithoutRecursion) {
    struct Case {
        const char* id;
        bool automatic;
    };
    const Case cases[] = {
        {"path1234", true}, {"rect5-3", true},   {"g12", true},       {"layer1", true},
        {"flowRoot7-2-9", true}, {"tspan3", true}, {"path", false},   {"pathway1", false},
        {"rect5-", false},  {"rect-3", false},   {"g12a", false},     {"door", false},
        {"lock1", false},   {"Path12", false},   {"rect5--3", false}, {"text7 ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(nameFromId(c.id).empty(), c.automatic) << c.id;

    // Twenty-four thousand characters of "-1" once overflowed the stack.
    std::string longId = "path1";
    while (longId.size() < 24000) longId += "-1";
    EXPECT_EQ(nameFromId(longId), "");
    EXPECT_EQ(nameFromId(longId + "x"), longId + "x");
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::path(::testing::TempDir()) / "hostile_art";
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        ArtLibrary::clearCache();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path _dir;
};

TEST_F(HostileFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    // An endless device and a pipe nobody writes to would never finish reading.
    EXPECT_NE(errorOf([] { ArtLibrary::loadFile("/dev/zero"); }).find("not a regular file"), std::string::npos);
    auto fifo = _dir / "pipe.svg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(errorOf([&] { ArtLibrary::loadFile(fifo); }).find("not a regular file"), std::string::npos);
    EXPECT_NE(errorOf([&] { ArtLibrary::loadFile(_dir); }).find("not a regular file"), std::string::npos);

    // Past the cap: refused from its size alone (a sparse file costs no disk).
    auto big = _dir / "Big.svg";
    std::ofstream(big) << "<svg/>";
    std::filesystem::resize_file(big, art::SvgLoader::MAX_FILE_BYTES + 1);
    std::string e = errorOf([&] { ArtLibrary::loadFile(big); });
    EXPECT_NE(e.find("Big.svg"), std::string::npos) << e;
    EXPECT_NE(e.find("larger than 16 MiB"), std::string::npos) << e;

    auto fine = _dir / "Fine.svg";
    std::ofstream(fine) << "<svg viewBox='0 0 10 10'><rect width='5' height='5'/></svg>";
    EXPECT_EQ(ArtLibrary::fileArea(fine), (Rect{0, 0, 10, 10}));
}

// A path of `segments` lines zigzagging across a square, every one crossing many others.
std::string zigzag(int segments) {
    std::string d = "M0 0";
    for (int i = 1; i <= segments; ++i) d += (i % 2 ? " L100 " : " L0 ") + std::to_string((i * 37) % 100);
    return "<path d='" + d + "'/>";
}

TEST(HostileArt, PathSegmentsAreCappedPerPathAndPerFile) {
    const int perPath = static_cast<int>(art::SvgLoader::MAX_PATH_SEGMENTS);
    // The cap itself is still drawn; one segment more is refused with the line of the path.
    EXPECT_NO_THROW(ArtLibrary::loadFromString("<svg>" + zigzag(perPath - 1) + "</svg>", "mem.svg"));
    std::string e = errorOf([&] { ArtLibrary::loadFromString("<svg>\n" + zigzag(perPath) + "</svg>", "mem.svg"); });
    EXPECT_NE(e.find("mem.svg:2: <path>: more than " + std::to_string(perPath) + " path segments"), std::string::npos)
        << e;

    // Many paths under the cap each, through <use> copies too, still add up to a limit for the file.
    std::string many = "<svg><defs><g id='a'>" + zigzag(perPath / 2) + "</g></defs>";
    for (std::size_t n = 0; n * (perPath / 2) <= art::SvgLoader::MAX_FILE_SEGMENTS; ++n) many += "<use href='#a'/>";
    e = errorOf([&] { ArtLibrary::loadFromString(many + "</svg>", "mem.svg"); });
    EXPECT_NE(e.find("path segments in the file"), std::string::npos) << e;
}

}  // namespace
