#pragma once
// TextField: a leaf showing a text that code can set, laid out with pango in a
// box of the art's choosing.
#include <string>

#include "runtime/Drawing.h"
#include "runtime/DisplayNode.h"

namespace runtime {

class TextField : public DisplayNode {
public:
    enum class Align { Left, Center, Right };
    struct Format {
        std::string fontFamily = "DejaVu Sans";
        double fontSize = 16;
        bool bold = false;
        bool italic = false;
        Color color{0, 0, 0, 1};
        Align align = Align::Left;
        bool wrap = true;
    };

    TextField() = default;
    bool isContainer() const override { return false; }

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const Format& format() const { return _format; }
    void setFormat(const Format& f);
    // The layout box in local coordinates; text is drawn from its top-left.
    const Rect& box() const { return _box; }
    void setBox(const Rect& r);

    Rect contentBounds() const override { return _box; }
    bool hitTestContent(Point local) const override { return _box.contains(local); }

private:
    std::string _text;
    Format _format;
    Rect _box{0, 0, 100, 20};
};

}  // namespace runtime
