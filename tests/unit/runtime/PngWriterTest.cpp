// The renderer's PNG writer: the file reads back (with cairo's reader) as the
// same pixels cairo's own writer gives, translucent ones included.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>

#include "runtime/PngWriter.h"

using namespace runtime;

namespace {

// A picture with every alpha level and colours that do not repeat, so rows and filters differ.
cairo_surface_t* testPicture(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha climbs by 7 per column and 3 per row and wraps at 256, so pixel (0, 0) is
            // fully transparent. At (10, 10) alpha is 100 and the straight colour (130, 34, 100)
            // is stored as (50, 13, 39).
            uint32_t a = (x * 7 + y * 3) & 255;
            auto premul = [a](uint32_t v) { return v * a / 255; };
            uint32_t r = premul((x * 13) & 255), g = premul((y * 29) & 255), b = premul((x * y) & 255);
            // ARGB32 keeps premultiplied colour in a native 32-bit word, so no channel may exceed
            // alpha; scaling by a / 255 ensures that. The stride is in bytes and may include
            // padding, hence the byte pointer.
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | r << 16 | g << 8 | b;
        }
    // The pixels were written behind cairo's back, so it has to be told before it reads them
    // again.
    cairo_surface_mark_dirty(s);
    return s;
}

bool sameImage(cairo_surface_t* a, cairo_surface_t* b) {
    int h = cairo_image_surface_get_height(a), w = cairo_image_surface_get_width(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    // Rows are compared one at a time over w * 4 bytes, because the strides may differ and padding
    // holds no pixels.
    for (int y = 0; y < h; ++y)
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b), std::size_t(w) * 4))
            return false;
    return true;
}

TEST(PngWriter, ReadsBackAsCairosOwnWriterDoes) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "png_writer";
    std::filesystem::create_directories(dir);
    // 1 x 1 is the smallest picture and a wholly transparent one; in the other two the alpha
    // pattern wraps past 255.
    for (auto [w, h] : {std::pair{1, 1}, {37, 5}, {300, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        cairo_surface_t* picture = testPicture(w, h);
        ASSERT_TRUE(writePngFile(picture, dir / "ours.png"));
        ASSERT_EQ(cairo_surface_write_to_png(picture, (dir / "cairo.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_t* ours = cairo_image_surface_create_from_png((dir / "ours.png").c_str());
        cairo_surface_t* theirs = cairo_image_surface_create_from_png((dir / "cairo.png").c_str());
        ASSERT_EQ(cairo_surface_status(ours), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(sameImage(ours, theirs));
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
        cairo_surface_destroy(picture);
    }
    std::filesystem::remove_all(dir);
}

TEST(PngWriter, AFileThatCannotBeWrittenSaysWhy) {
    cairo_surface_t* picture = testPicture(4, 4);
    std::string why;
    // The parent directory is never made, so the file cannot be opened. The message has to give
    // both the path and the system's reason.
    auto file = std::filesystem::path(::testing::TempDir()) / "no-such-dir" / "x.png";
    EXPECT_FALSE(writePngFile(picture, file, &why));
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    cairo_surface_destroy(picture);
}

}  // namespace
