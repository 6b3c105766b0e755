#include "platform/ImageDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/MainThread.h"
#include "platform/Services.h"

namespace fs = std::filesystem;
using platform::ImageDecoder;
using platform::ImageDecodeResult;

namespace {

const fs::path IMAGES = fs::path(GLIM_TEST_DATA) / "images";

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return {raw.begin(), raw.end()};
}

// PNG's chunk checksum (CRC-32, as zlib computes it).
uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

struct Argb {
    int a, r, g, b;
};
Argb split(uint32_t px) {
    return {int(px >> 24), int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF)};
}

TEST(ImageDecoder, JpegHuffmanTableOfMoreThan256CodesIsRefused) {
    // Found by the picture fuzzer: a progressive JPEG whose second Huffman
    // table declares 1970 codes (a decoder that trusts it writes past its tables).
    const std::vector<std::uint8_t> bytes = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x02, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x97,
        0x8c, 0x27, 0x7d, 0x96, 0x73, 0x7e, 0x81, 0x7c, 0xff, 0xc2, 0x00, 0x0b, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01,
        0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x14, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x7f,
        0x25, 0xc4, 0x00, 0x15, 0x10, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x14, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x05, 0x02, 0xad, 0xff, 0xc4,
        0x00, 0x15, 0x10, 0x01, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x83, 0xb4, 0x0f, 0x00,
        0x70, 0x60, 0x00, 0x00, 0xff, 0x5a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x10, 0x86, 0x7f, 0xff, 0xd9};
    auto r = platform::ImageDecoder::decodeMemory(bytes.data(), bytes.size(), "hostile.jpg");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("hostile.jpg: damaged JPEG picture"), std::string::npos) << r.error;
}

}  // namespace

TEST(ImageDecoder, PngBecomesPremultipliedArgb) {
    const auto result = ImageDecoder::decodeFile(IMAGES / "rgba_3x2.png");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.error.empty());
    const auto& bmp = *result.bitmap;
    ASSERT_EQ(bmp.width, 3);
    ASSERT_EQ(bmp.height, 2);
    ASSERT_EQ(bmp.pixels.size(), 6u);
    // Row-major, top row first.
    EXPECT_EQ(bmp.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bmp.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(bmp.pixel(2, 0), 0xFF0000FFu);
    // Half-transparent white: each channel scaled by 128/255.
    EXPECT_EQ(bmp.pixel(0, 1), 0x80808080u);
    // Fully transparent: colour discarded.
    EXPECT_EQ(bmp.pixel(1, 1), 0x00000000u);
    EXPECT_EQ(bmp.pixel(2, 1), 0xFF285078u);
    // Same rounding as the runtime's own premultiplied fills.
    EXPECT_EQ(bmp.pixel(0, 1), runtime::BitmapData::filled(1, 1, 255, 255, 255, 128)->pixel(0, 0));
}

TEST(ImageDecoder, JpegIsOpaqueAndClose) {
    const auto result = ImageDecoder::decodeFile(IMAGES / "blocks_16x8.jpg");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.bitmap->width, 16);
    ASSERT_EQ(result.bitmap->height, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Argb p = split(result.bitmap->pixel(x, y));
            const Argb want = x < 8 ? Argb{255, 200, 100, 50} : Argb{255, 30, 60, 220};
            ASSERT_EQ(p.a, 255);
            // Lossy, but flat 8 x 8 blocks at top quality come back within a few steps.
            EXPECT_NEAR(p.r, want.r, 4) << x << "," << y;
            EXPECT_NEAR(p.g, want.g, 4) << x << "," << y;
            EXPECT_NEAR(p.b, want.b, 4) << x << "," << y;
        }
    }
}

TEST(ImageDecoder, BadFilesAreErrorsNamingTheFile) {
    for (const char* name : {"truncated.png", "not_a_picture.png", "does_not_exist.png"}) {
        const fs::path path = IMAGES / name;
        const auto result = ImageDecoder::decodeFile(path);
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_FALSE(result.bitmap) << name;
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
    }
}

TEST(ImageDecoder, TruncatedJpegDoesNotCrash) {
    auto bytes = fileBytes(IMAGES / "blocks_16x8.jpg");
    for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{20}, bytes.size() / 2, bytes.size() - 2}) {
        const auto result = ImageDecoder::decodeMemory(bytes.data(), cut, "cut.jpg");
        // A cut-off scan is either refused or shown whole; never a crash or a partial bitmap.
        if (result.ok()) {
            EXPECT_EQ(result.bitmap->width, 16);
            EXPECT_EQ(result.bitmap->pixels.size(), 16u * 8u);
        } else {
            EXPECT_NE(result.error.find("cut.jpg"), std::string::npos);
        }
    }
}

TEST(ImageDecoder, PicturesAboveTheCapAreRefused) {
    const auto wide = IMAGES / "wide_4097x1.png";
    const auto refused = ImageDecoder::decodeFile(wide);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("4097 x 1"), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("4096 x 4096"), std::string::npos) << refused.error;
    // The same file is fine under a wider cap: it was the cap that refused it.
    const auto allowed = ImageDecoder::decodeFile(wide, 5000, 5000);
    ASSERT_TRUE(allowed.ok()) << allowed.error;
    EXPECT_EQ(allowed.bitmap->width, 4097);

    // Each dimension is capped on its own.
    EXPECT_FALSE(ImageDecoder::decodeFile(IMAGES / "rgba_3x2.png", 2, 100).ok());
    EXPECT_FALSE(ImageDecoder::decodeFile(IMAGES / "rgba_3x2.png", 100, 1).ok());
    EXPECT_TRUE(ImageDecoder::decodeFile(IMAGES / "rgba_3x2.png", 3, 2).ok());
}

TEST(ImageDecoder, HugeHeaderIsRefusedBeforeDecoding) {
    // A PNG whose header claims 8000 x 8000 but carries almost no data: only
    // the header may be read, or the decoder would allocate 256 MB first.
    auto bytes = fileBytes(IMAGES / "rgba_3x2.png");
    ASSERT_GT(bytes.size(), 24u);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put32(16, 8000);  // IHDR width
    put32(20, 8000);  // IHDR height
    put32(29, crc32(bytes.data() + 12, 17));  // the chunk's CRC, over its type and data
    const auto result = ImageDecoder::decodeMemory(bytes.data(), bytes.size(), "huge.png");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("8000 x 8000"), std::string::npos) << result.error;
}

TEST(ImageDecoder, DataUnpackingPastThePicturesSizeGivesOnlyItsPixels) {
    // A 16 x 16 PNG whose pixel data unpacks to 64 MiB: the reader fills the
    // rows the header gives and no more (the fuzz target's memory limit guards
    // the allocation side), so the picture is exactly 16 x 16.
    const auto result = ImageDecoder::decodeFile(IMAGES / "unpacks_64mib_16x16.png");
    if (result.ok()) {
        EXPECT_EQ(result.bitmap->width, 16);
        EXPECT_EQ(result.bitmap->height, 16);
    } else {
        EXPECT_NE(result.error.find("damaged PNG picture"), std::string::npos) << result.error;
    }
}

TEST(ImageDecoderAsync, ResultsArriveOnTheQueueInOrder) {
    platform::MainThreadQueue queue;
    std::vector<std::string> order;
    std::optional<ImageDecodeResult> first;
    ImageDecoder::decodeFileAsync(IMAGES / "rgba_3x2.png", [&](ImageDecodeResult r) {
        order.push_back("png");
        first = std::move(r);
    }, ImageDecoder::MAX_WIDTH, ImageDecoder::MAX_HEIGHT, &queue);
    ImageDecoder::decodeFileAsync(IMAGES / "not_a_picture.png", [&](ImageDecodeResult r) {
        order.push_back(r.ok() ? "ok?" : "error");
    }, ImageDecoder::MAX_WIDTH, ImageDecoder::MAX_HEIGHT, &queue);
    ImageDecoder::decodeFileAsync(IMAGES / "blocks_16x8.jpg", [&](ImageDecodeResult r) {
        order.push_back(r.ok() ? "jpg" : "jpg failed");
    }, ImageDecoder::MAX_WIDTH, ImageDecoder::MAX_HEIGHT, &queue);

    ImageDecoder::waitIdle();
    EXPECT_TRUE(order.empty()) << "a result ran before the queue was drained";
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"png", "error", "jpg"}));
    ASSERT_TRUE(first && first->ok());
    EXPECT_EQ(first->bitmap->pixel(2, 1), 0xFF285078u);
}

TEST(ImageDecoderAsync, UsesTheServicesQueueAndWakesIt) {
    auto* previous = platform::services().mainThread;
    platform::MainThreadQueue queue;
    std::atomic<int> wakes{0};
    queue.setWake([&] { ++wakes; });
    platform::services().mainThread = &queue;
    bool done = false;
    ImageDecoder::decodeFileAsync(IMAGES / "rgba_3x2.png", [&](ImageDecodeResult r) { done = r.ok(); });
    ImageDecoder::waitIdle();
    EXPECT_EQ(wakes.load(), 1);
    queue.drain();
    EXPECT_TRUE(done);
    platform::services().mainThread = previous;
}
