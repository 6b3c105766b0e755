/*
 * Draws the window icon offscreen: the art is loaded as a node tree, centred on a square stage,
 * rendered at the wanted size and converted from cairo's pixels to straight alpha. A picture from
 * the icon folder goes before the fallback class. An exception while loading is logged and ends,
 * like an empty area or a missing surface, in an empty vector, so callers must accept having no
 * icon.
 */
#include "app/WindowIcon.h"

#include <cairo.h>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "art/ArtLibrary.h"
#include "platform/Services.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace app {

namespace {

constexpr const char* ICON_FOLDER = "icon";
constexpr const char* FALLBACK_CLASS = "room12/items/ItemCandleFire";

// The first picture in the art's icon folder, in name order, or none.
std::filesystem::path iconArtFile() {
    // A missing folder only sets ec, which skips the loop and yields an empty path rather than an
    // exception.
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::recursive_directory_iterator it(art::ArtLibrary::artRoot() / ICON_FOLDER, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".svg") files.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the choice the same on every run.
    std::sort(files.begin(), files.end());
    return files.empty() ? std::filesystem::path() : files.front();
}

}  // namespace

std::vector<uint32_t> renderWindowIcon(int size) {
    runtime::DisplayNode::Ref picture;
    runtime::Rect area;
    try {
        if (std::filesystem::path file = iconArtFile(); !file.empty()) {
            picture = art::ArtLibrary::loadFile(file);
            area = art::ArtLibrary::fileArea(file);
        } else {
            picture = art::ArtLibrary::create(FALLBACK_CLASS);
            area = picture->localBounds();
        }
    } catch (const std::exception& e) {
        platform::log(std::string("window: no icon: ") + e.what());
        return {};
    }
    if (area.empty()) return {};

    // A square stage around the picture, drawn at the icon's size.
    double side = std::max(area.w, area.h);
    runtime::Stage stage(side, side);
    stage.setScaleMode("showAll");
    // Subtracting area.x and area.y brings the picture's corner to 0 before centring. A 40 x 60
    // area at (0, 0) gets side 60 and moves by (10, 0).
    picture->setPosition((side - area.w) / 2 - area.x, (side - area.h) / 2 - area.y);
    stage.addChild(picture);
    runtime::Renderer renderer;
    renderer.setStageColor({0, 0, 0, 0});
    renderer.render(stage, size, size);
    cairo_surface_t* s = renderer.surface();
    if (!s) return {};
    cairo_surface_flush(s);

    // cairo keeps colours multiplied by alpha; a window icon wants them straight.
    std::vector<uint32_t> out(std::size_t(size) * size);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by stride, since cairo may pad them beyond size * 4 bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < size; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives 16384 / 128 = 128. Alpha 0
            // would divide by zero, so it yields 0.
            auto straight = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            out[std::size_t(y) * size + x] =
                (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
        }
    }
    return out;
}

}  // namespace app
