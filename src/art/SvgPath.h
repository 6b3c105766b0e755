#pragma once
// Parsing of SVG attribute micro-syntaxes: numbers, lengths, number lists,
// path data and transform lists. Everything here is pure: text in, values out,
// and a false return (with a reason) for text that does not parse.
//
// Path data follows the SVG grammar: every command (M L H V C S Q T A Z),
// absolute and relative, implicit repeats after a command, numbers packed
// without separators ("M1-2.5.5", arc flags "0110"). Quadratics and arcs come
// out as cubic Béziers, so a runtime::Path holds only MoveTo/LineTo/CurveTo/Close.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Drawing.h"
#include "runtime/Geometry.h"

namespace art::svg {

// A number in SVG syntax filling the whole text (surrounding spaces allowed).
std::optional<double> parseNumber(std::string_view text);
// A length: a number with an optional unit. "px" and no unit are user units;
// "%" is a fraction of `percentOf`; other absolute units convert at 96 per inch.
std::optional<double> parseLength(std::string_view text, double percentOf = 0);
// Numbers separated by spaces and/or commas ("1,2 3"); nullopt if anything else is there.
std::optional<std::vector<double>> parseNumberList(std::string_view text);

// Appends the path to `out`. On an error returns false, keeps what came before
// it (as SVG renders a path up to its first error) and sets `error`.
bool parsePathData(std::string_view d, runtime::Path& out, std::string* error = nullptr);

// A transform list ("translate(10 20) rotate(45)") as one matrix. An empty text is identity.
bool parseTransform(std::string_view text, runtime::Matrix& out, std::string* error = nullptr);

// A placement without skew, as a display node holds it.
struct Placement {
    double x = 0, y = 0;
    double rotation = 0;  // degrees
    double scaleX = 1, scaleY = 1;
};
// Splits a matrix into translate * rotate * scale; nullopt when it has skew
// (or is degenerate) and so cannot be a node's placement.
std::optional<Placement> decompose(const runtime::Matrix& m);

// Appends an elliptical arc from `from` (SVG endpoint parameters) as cubic Béziers.
void appendArc(runtime::Path& out, runtime::Point from, double rx, double ry, double xAxisRotationDeg,
               bool largeArc, bool sweep, runtime::Point to);

// Geometric bounds of a path's points and control points' curves (exact for
// cubics: extrema are solved), in the path's own space. Empty path: empty rect.
runtime::Rect pathBounds(const runtime::Path& path);

}  // namespace art::svg
