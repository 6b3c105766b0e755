// The renderer's speed-ups change no pixel: every art file of the game drawn
// with each of them switched on matches the drawing on one thread with whole
// group surfaces byte for byte.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "art/ArtLibrary.h"
#include "runtime/Renderer.h"
#include "runtime/RenderTuning.h"

using namespace art;
using namespace runtime;

namespace {

// The file drawn at its own size (a scene's backdrop is big enough to be cut into bands), or null.
cairo_surface_t* drawAtItsSize(const std::filesystem::path& file) {
    Rect area = ArtLibrary::fileArea(file);
    auto node = ArtLibrary::loadFile(file);
    return Renderer::renderNode(*node, area, int(std::ceil(area.w)), int(std::ceil(area.h)));
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    int h = cairo_image_surface_get_height(a), stride = cairo_image_surface_get_stride(a);
    return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
           h == cairo_image_surface_get_height(b) && stride == cairo_image_surface_get_stride(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), std::size_t(stride) * h) == 0;
}

TEST(ArtRendering, SpeedUpsPaintTheSamePixelsOnEveryArtFile) {
    ArtLibrary::setArtRoot(GLIM_ASSET_DIR "/art");
    RenderTuning keep = renderTuning();
    struct Way {
        const char* name;
        RenderTuning tuning;
    };
    const Way ways[] = {
        {"opacity groups sized to their content", {true, 0}},
        {"rasters and their bands made by four worker threads", {false, 4}},
        {"both", {true, 4}},
    };
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(GLIM_ASSET_DIR "/art")) {
        if (e.path().extension() != ".svg") continue;
        SCOPED_TRACE(e.path().string());
        ++files;
        renderTuning() = {false, 0};
        cairo_surface_t* plain = drawAtItsSize(e.path());
        ASSERT_NE(plain, nullptr);
        for (const Way& way : ways) {
            renderTuning() = way.tuning;
            cairo_surface_t* fast = drawAtItsSize(e.path());
            ASSERT_NE(fast, nullptr);
            EXPECT_TRUE(samePixels(plain, fast)) << way.name;
            cairo_surface_destroy(fast);
        }
        cairo_surface_destroy(plain);
    }
    EXPECT_GT(files, 100);
    renderTuning() = keep;
    ArtLibrary::setArtRoot({});
}

}  // namespace
