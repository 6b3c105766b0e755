// The swap of a new download cache over the old one, killed or failing at
// every one of its renames: what is left on disk is the old cache whole, or,
// once the new catalogue is in place, the new one whole.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <stdexcept>

#include "TestFiles.h"
#include "publisher/IconCache.h"
#include "publisher/IconStaging.h"

namespace fs = std::filesystem;
using cataloguetest::tree;
using cataloguetest::writeFile;
using publisher::Catalogue;
using publisher::IconCache;
using publisher::IconStaging;

namespace {

// Not a std::exception: nothing in the swap catches it, as nothing runs after a kill.
struct Killed {};

class IconStagingSwap : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/glim-staging-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        dir = root / "storage" / IconCache::ICONS_DOWNLOAD_DIRECTORY_NAME;
        writeFile(dir / "Zelkor.xml",
                  "<Z><Version>2</Version><Games><Game Id=\"keep\"><Icon link=\"keep/Icon.jpg\"/></Game>"
                  "<Game Id=\"gone\"><Icon link=\"gone/Icon.jpg\"/></Game></Games></Z>");
        writeFile(dir / "keep" / "Icon.jpg", "OLD keep");
        writeFile(dir / "gone" / "Icon.jpg", "OLD gone");
        writeFile(root / "storage" / "Save.json", "progress");
        oldTree = tree(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // The whole update: stage the new cache, then swap it in.
    void update(IconStaging::Rename rename) {
        IconStaging staging(dir, std::move(rename));
        staging.begin(ignore);
        staging.stagePicture("keep", IconCache::ICON_FILE_NAME, bytes("NEW keep"));
        staging.stagePicture("fresh", IconCache::ICON_FILE_NAME, bytes("NEW fresh"));
        staging.stagePicture("fresh", IconCache::TITLE_FILE_NAME, bytes("NEW fresh title"));
        staging.stageCatalogue(Catalogue::parse(
            "<Z><Version>3</Version><Games><Game Id=\"keep\"><Icon link=\"keep/Icon.jpg\"/></Game>"
            "<Game Id=\"fresh\"><Icon link=\"fresh/Icon.jpg\"/><Title link=\"fresh/Title.png\"/></Game></Games></Z>",
            "new"));
        staging.swapIn(ignore);
    }
    // A rename that works `allowed` times, then does `fail` instead.
    IconStaging::Rename failingAfter(int allowed, std::function<void()> fail) {
        return [this, allowed, fail](const fs::path& from, const fs::path& to) {
            if (renames++ == allowed) fail();
            fs::rename(from, to);
        };
    }
    static std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
    std::string version() const { return IconCache(root / "install", root / "storage").getIconsXML().version(); }

    static void ignore(const std::string&) {}
    fs::path root, dir;
    std::map<std::string, std::string> oldTree;
    int renames = 0;
};

TEST_F(IconStagingSwap, KilledOrFailingAtAnyRenameLeavesOneWholeCache) {
    update(failingAfter(-1, [] {}));  // counts the renames
    const auto newTree = tree(root);
    ASSERT_EQ(version(), "3");
    ASSERT_EQ(newTree.count("storage/IconsForOtherGames/gone"), 0u);
    ASSERT_EQ(newTree.at("storage/IconsForOtherGames/fresh/Title.png"), "NEW fresh title");
    const int total = renames;  // every rename of one swap; the last one commits
    ASSERT_GE(total, 5);

    for (int allowed = 0; allowed < total; ++allowed) {
        SCOPED_TRACE(allowed);
        // Start again from the old cache, in a fresh folder (the last one is TearDown's).
        fs::remove_all(root);
        SetUp();
        renames = 0;
        // A failure (a full disk, say): the swap puts the old cache back itself.
        EXPECT_THROW(update(failingAfter(allowed, [] { throw std::runtime_error("no space left"); })),
                     std::runtime_error);
        EXPECT_EQ(tree(root), oldTree);
        EXPECT_EQ(version(), "2");

        // A kill: nothing runs on; the next start restores the old cache.
        renames = 0;
        EXPECT_THROW(update(failingAfter(allowed, [] { throw Killed{}; })), Killed);
        IconStaging::recover(dir, ignore);
        EXPECT_EQ(tree(root), oldTree);
        EXPECT_EQ(version(), "2");
    }

    // And after all that, an update goes through.
    update({});
    EXPECT_EQ(tree(root), newTree);
}

TEST_F(IconStagingSwap, KilledWhileClearingUpAfterTheCommitKeepsTheNewCache) {
    update({});
    const auto newTree = tree(root);
    // The commit had happened; the set-aside old content was not yet removed.
    writeFile(dir / ".previous" / "gone" / "Icon.jpg", "OLD gone");
    writeFile(dir / ".previous" / "Zelkor.xml", "<Z><Version>2</Version></Z>");
    fs::create_directories(dir / ".incoming");
    IconStaging::recover(dir, ignore);
    EXPECT_EQ(tree(root), newTree);
}

TEST_F(IconStagingSwap, RecoveryNeverLooksBehindALinkedDownloadDirectory) {
    // Everything here lies inside this test's own temporary directory.
    const fs::path elsewhere = root / "elsewhere";
    writeFile(elsewhere / ".staging" / "x" / "Icon.jpg", "not ours");
    fs::remove_all(dir);
    fs::create_directory_symlink(elsewhere, dir);
    IconStaging::recover(dir, ignore);
    EXPECT_TRUE(fs::exists(elsewhere / ".staging" / "x" / "Icon.jpg"));
}

}  // namespace
