// libFuzzer target: arbitrary bytes as a downloaded picture, decoded the way
// the catalogue's pictures are, with the catalogue's dimension cap. Decoding
// must either give a bitmap within the cap, of the size it says, or a failure
// with a message; anything else (a crash, a hang, a sanitizer report, a
// picture larger than the cap) is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ImageDecoder.h"
#include "publisher/GameIconManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int cap = publisher::GameIconManager::Settings{}.maxPictureSize;
    const platform::ImageDecodeResult result = platform::ImageDecoder::decodeMemory(data, size, "fuzz", cap, cap);
    if (!result.ok()) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    const runtime::BitmapData& bmp = *result.bitmap;
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.width > cap || bmp.height > cap) std::abort();
    if (bmp.pixels.size() != static_cast<std::size_t>(bmp.width) * static_cast<std::size_t>(bmp.height)) std::abort();
    return 0;
}
