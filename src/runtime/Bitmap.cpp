/*
 * Builds single-colour pictures and gives a bitmap's bounds as its pixel size, or an empty box
 * without data.
 */
#include "runtime/Bitmap.h"

namespace runtime {

std::shared_ptr<BitmapData> BitmapData::filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto d = std::make_shared<BitmapData>();
    d->width = w;
    d->height = h;
    // Adding 127 rounds to the nearest: c = 200 with a = 128 gives 25727 / 255 = 100.
    auto pm = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    uint32_t px = (uint32_t{a} << 24) | (pm(r) << 16) | (pm(g) << 8) | pm(b);
    d->pixels.assign(static_cast<std::size_t>(w) * h, px);
    return d;
}

Bitmap::Bitmap(BitmapDataRef data) : _data(std::move(data)) {}

Rect Bitmap::contentBounds() const {
    if (!_data) return {};
    return {0, 0, static_cast<double>(_data->width), static_cast<double>(_data->height)};
}

}  // namespace runtime
