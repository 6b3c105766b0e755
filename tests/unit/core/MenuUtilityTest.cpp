/*
 * Exercises the helpers that write and read files, load bitmaps and open links, against the real
 * file system and the real image decoder. File tests work in a folder of their own and compare the
 * bytes on disk. Bitmap tests put their own queue into the shared platform services, wait for the
 * decoder to go idle and then drain the queue, since the callback runs only there. The link test
 * swaps the opener in the same services, so each of these tests has to put back what it found.
 */
#include "platform/MenuUtility.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ImageDecoder.h"
#include "platform/LinkOpener.h"
#include "platform/MainThread.h"
#include "platform/Services.h"
#include "runtime/Bitmap.h"

namespace fs = std::filesystem;
using menuAssets::Utility;

namespace {

const fs::path IMAGES = fs::path(GLIM_TEST_DATA) / "images";

// A folder that lives as long as the object. Its name holds the process id and the test's name, so
// test programs running side by side do not delete each other's files.
class TempDir {
public:
    TempDir() {
        _path = fs::temp_directory_path() / ("glim-menu-utility-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempDir() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// Reads without going through Utility, so that a change made by the writer and undone by the
// reader still shows.
std::vector<char> rawBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs a main-thread queue for the test and restores the previous one.
class QueueScope {
public:
    QueueScope() : _previous(platform::services().mainThread) { platform::services().mainThread = &queue; }
    // Decodes still under way post to this queue, so they have to finish before it is destroyed.
    // The queue is not drained here: the callbacks refer to locals of the test, which are already
    // gone by now.
    ~QueueScope() {
        platform::ImageDecoder::waitIdle();
        platform::services().mainThread = _previous;
    }
    platform::MainThreadQueue queue;

private:
    platform::MainThreadQueue* _previous;
};

}  // namespace

// None of the folders between the temporary one and the file exist beforehand. The text mixes two-
// and three-byte UTF-8 characters with a line break.
TEST(MenuUtilityFiles, WriteCreatesDirectoriesAndReadsBack) {
    TempDir tmp;
    const fs::path file = tmp.path() / "IconsForOtherGames" / "game-7" / "note.txt";
    const std::string text = "Zelkor \xC3\xA9t\xC3\xA9 \xE2\x9C\x93\nline two";
    Utility::writeTextToFile(text, file);
    EXPECT_EQ(Utility::readTextFromFile(file), text);
    // UTF-8 exactly as given: no byte-order mark, no length prefix.
    const auto raw = rawBytes(file);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), text);
}

// Without truncation, the 995 bytes after "short" would survive from the first write. Writing an
// empty string still leaves a file, of size 0.
TEST(MenuUtilityFiles, WriteReplacesLongerContent) {
    TempDir tmp;
    const fs::path file = tmp.path() / "catalogue.xml";
    Utility::writeTextToFile(std::string(1000, 'x'), file);
    Utility::writeTextToFile("short", file);
    EXPECT_EQ(Utility::readTextFromFile(file), "short");
    Utility::writeTextToFile("", file);
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(MenuUtilityFiles, BytesAreWrittenUnchanged) {
    TempDir tmp;
    std::vector<std::uint8_t> bytes;
    // Every byte value once, then another zero and a line feed, 258 bytes in all, so that a stop
    // at a zero or a line-end conversion would show.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    bytes.push_back(0);
    bytes.push_back('\n');
    const fs::path file = tmp.path() / "a" / "b" / "icon.png";
    Utility::writeBytesToFile(bytes, file);
    const auto raw = rawBytes(file);
    ASSERT_EQ(raw.size(), bytes.size());
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), bytes.begin(),
                           [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));

    // The length is given because the constructor from a plain literal would stop at the zero and
    // keep 3 of the 6 bytes.
    const std::string body("PNG\0\r\n", 6);  // a download body kept as a string
    Utility::writeBytesToFile(std::span<const char>(body), file);
    EXPECT_EQ(Utility::readTextFromFile(file), body);
}

TEST(MenuUtilityFiles, FileSystemErrorsReachTheCallerNamingThePath) {
    TempDir tmp;
    const fs::path missing = tmp.path() / "nowhere" / "Zelkor.xml";
    try {
        Utility::readTextFromFile(missing);
        FAIL() << "reading a missing file did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    // On Linux a directory can be opened for reading and only the read itself fails, so a check on
    // opening alone would not be enough.
    EXPECT_THROW(Utility::readTextFromFile(tmp.path()), std::runtime_error);

    // A plain file where a directory is needed.
    const fs::path blocker = tmp.path() / "blocker";
    // A file named like the folder makes creating the parent directories fail, for text and bytes
    // alike.
    Utility::writeTextToFile("x", blocker);
    EXPECT_THROW(Utility::writeTextToFile("y", blocker / "inside.txt"), std::runtime_error);
    EXPECT_THROW(Utility::writeBytesToFile(std::vector<std::uint8_t>{1, 2}, blocker / "inside.bin"), std::runtime_error);
    // Writing onto a directory.
    EXPECT_THROW(Utility::writeTextToFile("z", tmp.path()), std::runtime_error);
}

TEST(MenuUtilityBitmap, CallbackRunsOnlyWhenTheQueueIsDrained) {
    QueueScope scope;
    std::vector<std::shared_ptr<runtime::Bitmap>> got;
    Utility::readBitmapFromFile(IMAGES / "rgba_3x2.png", [&](std::shared_ptr<runtime::Bitmap> b) { got.push_back(b); });
    // Once the decoder is idle the result must already be queued, so an empty list means the
    // callback is waiting for the drain and not that decoding was slow.
    platform::ImageDecoder::waitIdle();
    EXPECT_TRUE(got.empty()) << "callback ran off the game thread's queue";
    EXPECT_EQ(scope.queue.drain(), 1u);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    const auto& data = got[0]->data();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 3);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(data->pixel(1, 1), 0x00000000u);  // transparent stays transparent
    EXPECT_DOUBLE_EQ(got[0]->width(), 3.0);
    EXPECT_DOUBLE_EQ(got[0]->height(), 2.0);
    // The bitmap is handed over without a parent; placing it is up to the callback.
    EXPECT_EQ(got[0]->parent(), nullptr);
}

// A failed load is silent: the callback is not even called with a null bitmap, which the counter
// would catch because it ignores its argument.
TEST(MenuUtilityBitmap, BrokenFilesNeverCallBack) {
    QueueScope scope;
    int calls = 0;
    for (const char* name : {"truncated.png", "not_a_picture.png", "missing.png", "wide_4097x1.png"}) {
        Utility::readBitmapFromFile(IMAGES / name, [&](std::shared_ptr<runtime::Bitmap>) { ++calls; });
    }
    // A good picture after them proves the queue was served.
    int good = 0;
    Utility::readBitmapFromFile(IMAGES / "blocks_16x8.jpg", [&](std::shared_ptr<runtime::Bitmap>) { ++good; });
    platform::ImageDecoder::waitIdle();
    scope.queue.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(good, 1);
}

TEST(MenuUtilityLink, OpensThroughThePlatformAndSwallowsErrors) {
    auto* previous = platform::services().links;
    platform::RecordingLinkOpener recorder;
    platform::services().links = &recorder;
    Utility::openLink("https://example.org/game");
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records()[0].url, "https://example.org/game");

    // An opener that throws stands for a platform that cannot show the link; openLink must not let
    // the error reach the menu.
    struct Throwing : platform::LinkOpener {
        bool open(const std::string&) override { throw std::runtime_error("no browser"); }
    } throwing;
    platform::services().links = &throwing;
    EXPECT_NO_THROW(Utility::openLink("https://example.org/other"));

    // With no opener set, the call does nothing.
    platform::services().links = nullptr;
    EXPECT_NO_THROW(Utility::openLink("https://example.org/none"));
    // The openers are locals of this test, so the shared pointer has to be put back before they go
    // out of scope.
    platform::services().links = previous;
}
