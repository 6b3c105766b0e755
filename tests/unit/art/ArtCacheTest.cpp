// The art cache keeps the current room's art and the art of no room (menus,
// the interface): the rooms left behind are released, so memory stays put
// however many rooms the player visits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "art/ArtLibrary.h"

using namespace art;

namespace {

class ArtCache : public ::testing::Test {
protected:
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("art_cache_" + std::to_string(getpid()));
    void SetUp() override {
        for (const char* cls : {"room1/scenes/SceneMain", "room1/items/Rock", "room2/scenes/SceneMain",
                                "room12/scenes/SceneMain", "menuAssets/screens/Title", "shared/ui/Button"}) {
            auto file = root / (std::string(cls) + ".svg");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                   R"(<rect width="10" height="10" fill="#123456"/></svg>)";
        }
        ArtLibrary::setArtRoot(root);
    }
    void TearDown() override {
        ArtLibrary::setArtRoot({});
        std::filesystem::remove_all(root);
    }
};

TEST_F(ArtCache, OnlyTheCurrentRoomsArtStaysBesidesTheMenus) {
    auto scene1 = ArtLibrary::definition("room1/scenes/SceneMain");
    auto title = ArtLibrary::definition("menuAssets/screens/Title");
    auto button = ArtLibrary::definition("shared/ui/Button");
    EXPECT_EQ(ArtLibrary::definition("room1/items/Rock"), ArtLibrary::definition("room1/items/Rock"))
        << "a room's own art is parsed once";
    EXPECT_EQ(ArtLibrary::definition("room1/scenes/SceneMain"), scene1);

    ArtLibrary::definition("room12/scenes/SceneMain");  // the player goes on to room 12
    EXPECT_EQ(ArtLibrary::definition("menuAssets/screens/Title"), title) << "menus stay";
    EXPECT_EQ(ArtLibrary::definition("shared/ui/Button"), button) << "art of no room stays";
    EXPECT_NE(ArtLibrary::definition("room1/scenes/SceneMain"), scene1) << "room 1's art was released";

    // Coming back parses it again, and the node trees made before are still whole.
    auto node = ArtLibrary::create("room2/scenes/SceneMain");
    ArtLibrary::definition("room1/scenes/SceneMain");
    EXPECT_FALSE(node->localBounds().empty());
}

}  // namespace
