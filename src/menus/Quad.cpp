/*
 * Draws a one-colour rectangle as a single child shape, which resize() throws away and builds
 * anew.
 */
#include "menus/Quad.h"

#include "runtime/Shape.h"

namespace menuAssets {

Quad::Quad(double width, double height, std::uint32_t color) : _color(color & 0xFFFFFFu) {
    setClassName(CLASS_NAME);
    setName("quad");
    resize(0, 0, width, height);
}

void Quad::resize(double x, double y, double w, double h) {
    while (numChildren() > 0) removeChildAt(0);
    // 0xFF8000 gives red 1, green 128/255 and blue 0.
    runtime::Color c{((_color >> 16) & 0xFF) / 255.0, ((_color >> 8) & 0xFF) / 255.0, (_color & 0xFF) / 255.0, 1};
    addChild(runtime::Shape::rectangle({x, y, w, h}, c));
}

}  // namespace menuAssets
