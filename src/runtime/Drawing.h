#pragma once
// Vector picture content: what a plain picture (Shape) draws. The art loader
// turns SVG drawing into these operations; the renderer replays them with cairo
// and the hit test asks cairo whether a point lies in a filled or stroked path.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Geometry.h"

namespace runtime {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;  // 0..1, unpremultiplied
    bool operator==(const Color&) const = default;
};

// Path geometry, every SVG segment kind already converted to these four.
struct PathCommand {
    enum class Op : uint8_t { MoveTo, LineTo, CurveTo, Close };
    Op op = Op::MoveTo;
    double p[6] = {0, 0, 0, 0, 0, 0};  // MoveTo/LineTo: x,y; CurveTo: x1,y1,x2,y2,x,y
};
using Path = std::vector<PathCommand>;

struct GradientStop {
    double offset = 0;
    Color color;
};

struct Paint {
    enum class Kind : uint8_t { None, Solid, Linear, Radial };
    enum class Spread : uint8_t { Pad, Reflect, Repeat };
    Kind kind = Kind::None;
    Color color;                       // Solid
    std::vector<GradientStop> stops;   // Linear / Radial
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;                     // Linear: start and end
    double cx = 0, cy = 0, r = 0, fx = 0, fy = 0;              // Radial: centre, radius, focus
    Matrix gradientMatrix;             // gradient space to the op's user space
    Spread spread = Spread::Pad;
};

struct StrokeStyle {
    enum class Cap : uint8_t { Butt, Round, Square };
    enum class Join : uint8_t { Miter, Round, Bevel };
    double width = 1;
    Cap cap = Cap::Butt;
    Join join = Join::Miter;
    double miterLimit = 4;
    std::vector<double> dashes;
    double dashOffset = 0;
};

// One text run drawn as part of a picture (not addressable by code).
struct TextRun {
    std::string text;
    std::string fontFamily = "DejaVu Sans";
    double fontSize = 16;
    bool bold = false;
    bool italic = false;
    enum class Anchor : uint8_t { Start, Middle, End } anchor = Anchor::Start;
    double x = 0, y = 0;  // baseline origin, as SVG places text
};

struct DrawOp {
    enum class Kind : uint8_t {
        Path,        // fill and/or stroke `path`
        Text,        // draw `text` filled with `fill`
        BeginGroup,  // start a group composited with `opacity`, optionally clipped by `path`
        EndGroup,
    };
    Kind kind = Kind::Path;
    Matrix transform;  // op space to the picture's local space
    Path path;
    Paint fill;
    Paint stroke;
    StrokeStyle strokeStyle;
    bool evenOddFill = false;
    double opacity = 1;  // Path/Text: multiplies fill and stroke; BeginGroup: group opacity
    TextRun text;
};

// Immutable, shared drawing: several nodes made from one asset share it.
struct Drawing {
    std::vector<DrawOp> ops;
    Rect bounds;  // local bounds of everything drawn (strokes included), set by computeBounds()
    std::vector<Rect> opBounds;  // the same per op (empty for group markers), for quick hit tests
    // Per op: for a BeginGroup with opacity below 1, the box of all it draws
    // (its ops' bounds), so the renderer sizes the group's surface to its
    // content; empty for every other op.
    std::vector<Rect> groupBounds;
    void computeBounds();

private:
    void computeGroupBounds();
};
using DrawingRef = std::shared_ptr<const Drawing>;

}  // namespace runtime
