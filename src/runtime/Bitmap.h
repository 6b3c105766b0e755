#pragma once
// Bitmap: a leaf showing a decoded picture. Pixels are premultiplied ARGB32 in
// native byte order (cairo's CAIRO_FORMAT_ARGB32), stride = width * 4.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/DisplayNode.h"

namespace runtime {

struct BitmapData {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // A bitmap of the given size filled with one unpremultiplied colour.
    static std::shared_ptr<BitmapData> filled(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
using BitmapDataRef = std::shared_ptr<const BitmapData>;

class Bitmap : public DisplayNode {
public:
    explicit Bitmap(BitmapDataRef data = nullptr);
    bool isContainer() const override { return false; }
    const BitmapDataRef& data() const { return _data; }
    Rect contentBounds() const override;
    bool hitTestContent(Point local) const override { return contentBounds().contains(local); }

private:
    BitmapDataRef _data;
};

}  // namespace runtime
