#pragma once
// Shape: a plain picture leaf drawing vector content.
#include "runtime/DisplayNode.h"
#include "runtime/Drawing.h"

namespace runtime {

class Shape : public DisplayNode {
public:
    explicit Shape(DrawingRef drawing = nullptr);

    bool isContainer() const override { return false; }
    const DrawingRef& drawing() const { return _drawing; }
    void setDrawing(DrawingRef drawing);

    Rect contentBounds() const override;
    // Follows the drawn geometry: filled areas and stroked outlines, not just the box.
    bool hitTestContent(Point local) const override;

    // A filled rectangle, for backdrops and hit areas made in code.
    static std::shared_ptr<Shape> rectangle(const Rect& r, Color fill);

private:
    DrawingRef _drawing;
};

}  // namespace runtime
