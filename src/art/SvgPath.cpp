/*
 * Reads numbers, lengths, path data and transforms out of SVG attribute text, and does the
 * geometry that goes with them. The text parsers share one small cursor, Scanner, and report bad
 * input through an empty optional, or through false with an optional message. Path data is reduced
 * to absolute MoveTo, LineTo, CurveTo and Close commands, with arcs going through appendArc, so
 * pathBounds has just those four cases to handle. A transform list is folded into one matrix,
 * which decompose can split into position, rotation and scale. No state is kept between calls.
 */
#include "art/SvgPath.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace art::svg {

using runtime::Matrix;
using runtime::Path;
using runtime::PathCommand;
using runtime::Point;

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A cursor over attribute text that reads SVG numbers.
struct Scanner {
    // A view, not a copy: the caller's text must outlive the scanner.
    std::string_view s;
    std::size_t i = 0;

    void skipSpace() {
        while (i < s.size() && isSpace(s[i])) ++i;
    }
    // Takes one comma at most, so in "1,,2" the second comma makes the next number() fail. Nothing
    // has to be there either: "1-2" reads as 1 and then -2.
    void skipSeparator() {
        skipSpace();
        if (i < s.size() && s[i] == ',') {
            ++i;
            skipSpace();
        }
    }
    bool atEnd() {
        skipSpace();
        return i >= s.size();
    }
    // SVG number grammar: sign? (digits ('.' digits?)? | '.' digits) exponent?
    std::optional<double> number() {
        skipSpace();
        std::size_t start = i, j = i;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "+" alone
        // do not.
        std::size_t digits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++digits;
        if (j < s.size() && s[j] == '.') {
            ++j;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j, ++digits;
        }
        if (digits == 0) return std::nullopt;
        // The exponent is taken only if a digit follows it. In "2em" the cursor therefore stops
        // before the "e", which leaves "em" for parseLength to read as a unit.
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
            if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
                while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
                j = k;
            }
        }
        // strtod needs a terminated string, which a view does not promise. Cutting the text at j
        // also holds it to the grammar above: from "0x10" it sees just "0".
        std::string text(s.substr(start, j - start));
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // A number too large for a double, such as "1e999", comes back infinite and is refused
        // here.
        if (!std::isfinite(v)) return std::nullopt;
        // The cursor moves past the number only on success. After a failure it still stands at the
        // start of the bad number, which is the position parsePathData reports.
        i = j;
        return v;
    }
    // An arc flag: a single 0 or 1, which may be packed against what follows.
    std::optional<bool> flag() {
        skipSpace();
        if (i < s.size() && (s[i] == '0' || s[i] == '1')) return s[i++] == '1';
        return std::nullopt;
    }
};

}  // namespace

// The whole text must be one number with nothing but space around it: "12px" and empty text both
// give nullopt.
std::optional<double> parseNumber(std::string_view text) {
    Scanner sc{text};
    auto v = sc.number();
    if (!v || !sc.atEnd()) return std::nullopt;
    return v;
}

// Converts to pixels at 96 to the inch, so "72pt" gives 96. A percentage is taken of percentOf:
// "50%" with 200 gives 100. An em is a fixed 16 pixels, whatever the font size.
std::optional<double> parseLength(std::string_view text, double percentOf) {
    Scanner sc{text};
    auto v = sc.number();
    if (!v) return std::nullopt;
    // Only space after the unit is trimmed, so "10 px" is refused. Units are matched in lower
    // case.
    std::string_view unit = text.substr(sc.i);
    while (!unit.empty() && isSpace(unit.back())) unit.remove_suffix(1);
    double k = 1;
    if (unit.empty() || unit == "px") k = 1;
    else if (unit == "%") k = percentOf / 100.0;
    else if (unit == "pt") k = 96.0 / 72.0;
    else if (unit == "pc") k = 16;
    else if (unit == "in") k = 96;
    else if (unit == "cm") k = 96 / 2.54;
    else if (unit == "mm") k = 96 / 25.4;
    else if (unit == "em") k = 16;
    else return std::nullopt;
    return *v * k;
}

// Empty text gives an empty list, not nullopt; one bad entry rejects the whole list.
std::optional<std::vector<double>> parseNumberList(std::string_view text) {
    Scanner sc{text};
    std::vector<double> out;
    while (!sc.atEnd()) {
        auto v = sc.number();
        if (!v) return std::nullopt;
        out.push_back(*v);
        sc.skipSeparator();
    }
    return out;
}

// Appends the arc from p0 to p1 as cubics. p0 must already be the path's current point, because
// nothing is emitted for it. The steps are: find the ellipse's centre, find the start angle and
// signed sweep, then cut the sweep into pieces.
void appendArc(Path& out, Point p0, double rx, double ry, double phiDeg, bool largeArc, bool sweep, Point p1) {
    auto lineTo = [&] { out.push_back({PathCommand::Op::LineTo, {p1.x, p1.y}}); };
    if (p0.x == p1.x && p0.y == p1.y) return;  // no arc at all
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) return lineTo();

    // Endpoint to centre parameterisation (SVG implementation notes, F.6.5).
    double phi = phiDeg * M_PI / 180.0;
    double cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes. With the chord's midpoint as origin, p0
    // is at (x1, y1) and p1 at (-x1, -y1).
    double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    // Above 1, the ellipse cannot reach both ends. From (0, 0) to (10, 0) with radii 1, x1 is -5
    // and lambda 25, so both radii grow by 5 and just span the chord.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {  // radii too small: scale them up just enough
        double k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // When the radii only just fit, num should be 0 but rounding can make it slightly negative;
    // the clamp keeps the square root from giving NaN.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both points, and the flags pick one. From (0, 0) to (10, 10) with
    // radii 10 and largeArc off, sweep on puts the centre at (0, 10) and sweep off at (10, 0).
    if (largeArc == sweep) coef = -coef;
    double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    double cx = cs * cxp - sn * cyp + (p0.x + p1.x) / 2;
    double cy = sn * cxp + cs * cyp + (p0.y + p1.y) / 2;

    // Signed angle from u to v, within half a turn either way.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    double theta = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // The angle above is the short way round, so a full turn is added or removed when its sign
    // disagrees with the sweep flag. With sweep on, -90 degrees becomes 270.
    if (!sweep && delta > 0) delta -= 2 * M_PI;
    if (sweep && delta < 0) delta += 2 * M_PI;
    if (!std::isfinite(theta) || !std::isfinite(delta)) return lineTo();

    // At most a quarter turn per cubic keeps the error far below a pixel.
    int segments = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    double step = delta / segments;
    // Handle length that makes a cubic follow a circular arc of this step, about 0.552 for a
    // quarter turn. It takes the sign of step, so the handles point the right way for either
    // direction.
    double t = 4.0 / 3.0 * std::tan(step / 4);
    auto pointAt = [&](double a) {
        double ex = rx * std::cos(a), ey = ry * std::sin(a);
        return Point{cs * ex - sn * ey + cx, sn * ex + cs * ey + cy};
    };
    // The tangent at angle a. The centre drops out because it is constant.
    auto derivAt = [&](double a) {
        double ex = -rx * std::sin(a), ey = ry * std::cos(a);
        return Point{cs * ex - sn * ey, sn * ex + cs * ey};
    };
    double a = theta;
    for (int k = 0; k < segments; ++k) {
        double b = a + step;
        Point s = pointAt(a), e = pointAt(b), ds = derivAt(a), de = derivAt(b);
        Point c1{s.x + t * ds.x, s.y + t * ds.y}, c2{e.x - t * de.x, e.y - t * de.y};
        // The computed end can be off by rounding, while the caller carries on from p1 itself.
        // Using p1 here leaves no gap before the next command.
        if (k == segments - 1) e = p1;  // land exactly on the endpoint
        out.push_back({PathCommand::Op::CurveTo, {c1.x, c1.y, c2.x, c2.y, e.x, e.y}});
        a = b;
    }
}

// Appends to out and returns false at the first fault, leaving in out whatever was read before it.
// Empty text succeeds and adds nothing. error may be null.
bool parsePathData(std::string_view d, Path& out, std::string* error) {
    Scanner sc{d};
    Point cur{0, 0}, start{0, 0};
    Point lastCtrl{0, 0};  // reflected by S and T
    char prev = 0;         // previous command, upper case
    char cmd = 0;
    bool haveCurrent = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " at character " + std::to_string(sc.i + 1);
        return false;
    };
    // Every curve command except A ends here. It records c2 so that a following S can reflect it,
    // and moves the current point only after the curve is stored.
    auto cubic = [&](Point c1, Point c2, Point e) {
        out.push_back({PathCommand::Op::CurveTo, {c1.x, c1.y, c2.x, c2.y, e.x, e.y}});
        lastCtrl = c2;
        cur = e;
    };

    while (!sc.atEnd()) {
        char c = sc.s[sc.i];
        // Without a letter, the previous command repeats with new numbers: "L1 1 2 2" is two
        // lines.
        bool explicitCmd = std::isalpha(static_cast<unsigned char>(c));
        if (explicitCmd) {
            cmd = c;
            ++sc.i;
        } else if (cmd == 0) {
            return fail("path data must start with a command");
        } else if (cmd == 'Z' || cmd == 'z') {
            // Z reads no numbers, so repeating it would never move the cursor and the loop would
            // not end.
            return fail("numbers after Z");
        }
        // After M, implicit repeats are L (absolute or relative as the M was).
        char use = cmd;
        if (!explicitCmd && (cmd == 'M' || cmd == 'm')) use = (cmd == 'M') ? 'L' : 'l';
        bool rel = std::islower(static_cast<unsigned char>(use));
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(use)));
        if (up != 'M' && !haveCurrent && up != 'Z') return fail("path data must start with M");

        auto num = [&](double& v) {
            auto n = sc.number();
            if (!n) return false;
            v = *n;
            sc.skipSeparator();
            return true;
        };
        // Relative points are measured from cur, which stays put until the command is complete.
        // All three points of a "c" are thus offsets from the curve's start, not from each other.
        auto pt = [&](Point& p) {
            if (!num(p.x) || !num(p.y)) return false;
            if (rel) p.x += cur.x, p.y += cur.y;
            return true;
        };

        switch (up) {
            case 'M': {
                Point p;
                if (!pt(p)) return fail("expected a point after M");
                out.push_back({PathCommand::Op::MoveTo, {p.x, p.y}});
                // start is kept for Z to return to. Since cur begins at (0, 0), a leading "m" acts
                // like "M".
                cur = start = p;
                haveCurrent = true;
                break;
            }
            case 'L': {
                Point p;
                if (!pt(p)) return fail("expected a point after L");
                out.push_back({PathCommand::Op::LineTo, {p.x, p.y}});
                cur = p;
                break;
            }
            case 'H': {
                double v;
                if (!num(v)) return fail("expected a number after H");
                cur.x = rel ? cur.x + v : v;
                out.push_back({PathCommand::Op::LineTo, {cur.x, cur.y}});
                break;
            }
            case 'V': {
                double v;
                if (!num(v)) return fail("expected a number after V");
                cur.y = rel ? cur.y + v : v;
                out.push_back({PathCommand::Op::LineTo, {cur.x, cur.y}});
                break;
            }
            case 'C': {
                Point c1, c2, e;
                if (!pt(c1) || !pt(c2) || !pt(e)) return fail("expected three points after C");
                cubic(c1, c2, e);
                break;
            }
            case 'S': {
                Point c2, e;
                if (!pt(c2) || !pt(e)) return fail("expected two points after S");
                // Mirrors the last control point through the current point to keep the join
                // smooth: with cur (10, 0) and lastCtrl (8, 4), c1 is (12, -4). After anything but
                // C or S there is nothing to mirror, and c1 is cur.
                Point c1 = (prev == 'C' || prev == 'S') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
                cubic(c1, c2, e);
                break;
            }
            case 'Q':
            case 'T': {
                Point q, e;
                if (up == 'Q') {
                    if (!pt(q) || !pt(e)) return fail("expected two points after Q");
                } else {
                    if (!pt(e)) return fail("expected a point after T");
                    q = (prev == 'Q' || prev == 'T') ? Point{2 * cur.x - lastCtrl.x, 2 * cur.y - lastCtrl.y} : cur;
                }
                // Degree elevation: the cubic with control points 2/3 of the way to q.
                Point c1{cur.x + 2.0 / 3.0 * (q.x - cur.x), cur.y + 2.0 / 3.0 * (q.y - cur.y)};
                // From (0, 0) to (6, 0) with q at (3, 3), c1 is (2, 2) and c2 is (4, 2).
                Point c2{e.x + 2.0 / 3.0 * (q.x - e.x), e.y + 2.0 / 3.0 * (q.y - e.y)};
                cubic(c1, c2, e);
                // cubic() has just stored the cubic's c2. A following T must mirror the
                // quadratic's own control point, so q replaces it.
                lastCtrl = q;
                break;
            }
            case 'A': {
                double rx, ry, phi;
                if (!num(rx) || !num(ry) || !num(phi)) return fail("expected radii and rotation after A");
                // Flags cannot go through number(), since they may be packed: "0110" is flag 0,
                // flag 1 and then the x coordinate 10.
                auto large = sc.flag();
                sc.skipSeparator();
                auto sweep = sc.flag();
                sc.skipSeparator();
                Point e;
                if (!large || !sweep || !pt(e)) return fail("expected flags and an end point after A");
                appendArc(out, cur, rx, ry, phi, *large, *sweep, e);
                cur = e;
                break;
            }
            case 'Z':
                out.push_back({PathCommand::Op::Close, {}});
                // A relative command after Z is measured from the subpath's start, not from the
                // last point drawn.
                cur = start;
                break;
            default:
                return fail(std::string("unknown path command '") + use + "'");
        }
        // Must stay after the switch, because S and T test the command before them. Numbers
        // repeated after M are stored as L.
        prev = up;
    }
    return true;
}

// out is written only on success, so a failed parse leaves the caller's matrix as it was.
bool parseTransform(std::string_view text, Matrix& out, std::string* error) {
    Scanner sc{text};
    Matrix m;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    while (!sc.atEnd()) {
        std::size_t nameStart = sc.i;
        while (sc.i < sc.s.size() && std::isalpha(static_cast<unsigned char>(sc.s[sc.i]))) ++sc.i;
        std::string_view name = sc.s.substr(nameStart, sc.i - nameStart);
        sc.skipSpace();
        if (name.empty() || sc.i >= sc.s.size() || sc.s[sc.i] != '(')
            return fail("bad transform \"" + std::string(text) + "\"");
        ++sc.i;
        std::vector<double> a;
        while (true) {
            sc.skipSpace();
            if (sc.i < sc.s.size() && sc.s[sc.i] == ')') {
                ++sc.i;
                break;
            }
            auto n = sc.number();
            if (!n) return fail("bad number in transform \"" + std::string(text) + "\"");
            a.push_back(*n);
            sc.skipSeparator();
        }
        // Checked before a is indexed below. A known name with the wrong count, such as "rotate(45
        // 10)", falls through to the same error as an unknown name.
        auto want = [&](std::initializer_list<std::size_t> counts) {
            for (auto c : counts)
                if (a.size() == c) return true;
            return false;
        };
        Matrix t;
        if (name == "matrix" && want({6})) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate" && want({1, 2})) {
            // A missing second number means 0 for translate, but a copy of the first for scale.
            t = Matrix::translation(a[0], a.size() > 1 ? a[1] : 0);
        } else if (name == "scale" && want({1, 2})) {
            t = Matrix::scaling(a[0], a.size() > 1 ? a[1] : a[0]);
        } else if (name == "rotate" && want({1, 3})) {
            t = Matrix::rotationDegrees(a[0]);
            // Turns about the point (a[1], a[2]): read from the right, it moves that point to the
            // origin, rotates, and moves it back.
            if (a.size() == 3) t = Matrix::translation(a[1], a[2]) * t * Matrix::translation(-a[1], -a[2]);
        } else if (name == "skewX" && want({1})) {
            t = {1, 0, std::tan(a[0] * M_PI / 180), 1, 0, 0};
        } else if (name == "skewY" && want({1})) {
            t = {1, std::tan(a[0] * M_PI / 180), 0, 1, 0, 0};
        } else {
            return fail("bad transform \"" + std::string(name) + "\" with " + std::to_string(a.size()) +
                        " numbers");
        }
        // Multiplying on the right keeps the written order, with the first transform in the list
        // outermost. Swapping the operands would change what "translate(10) scale(2)" means.
        m = m * t;
        sc.skipSeparator();
    }
    out = m;
    return true;
}

// Splits a matrix into position, rotation and two scales. Gives nullopt when that cannot express
// it: a collapsed axis, or a skew such as skewX(45).
std::optional<Placement> decompose(const Matrix& m) {
    // A length, so scaleX is never negative. A mirror shows up in scaleY and the angle instead:
    // scale(-1, 1) becomes rotation 180 with scaleY -1.
    double sx = std::hypot(m.a, m.b);
    if (sx < 1e-12) return std::nullopt;
    double cs = m.a / sx, sn = m.b / sx;
    // With R = rotate(theta), the second column must be sy * (-sin, cos).
    double sy = -sn * m.c + cs * m.d;
    double skew = cs * m.c + sn * m.d;  // the part of column two along column one
    // The skew allowed grows with the size of scaleY but is never held tighter than 1e-6, so
    // rounding in large matrices is not mistaken for a real skew.
    if (std::abs(sy) < 1e-12 || std::abs(skew) > 1e-6 * std::max(1.0, std::abs(sy))) return std::nullopt;
    Placement p;
    p.x = m.tx;
    p.y = m.ty;
    p.rotation = std::atan2(sn, cs) * 180.0 / M_PI;
    p.scaleX = sx;
    p.scaleY = sy;
    // Clean tiny float noise so "rotate(90)" reads back 90, not 89.99999999.
    auto snap = [](double v, double step) {
        // Rounds to a multiple of step only when v is already within 1e-9 of it; other values pass
        // through unchanged.
        double r = std::round(v / step) * step;
        return std::abs(v - r) < 1e-9 ? r : v;
    };
    p.rotation = snap(p.rotation, 1e-6);
    p.scaleX = snap(p.scaleX, 1e-6);
    p.scaleY = snap(p.scaleY, 1e-6);
    return p;
}

// Measures the curves themselves, not their control points, by adding the points where x or y
// turns back.
runtime::Rect pathBounds(const Path& path) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    auto add = [&](double x, double y) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    };
    Point cur{0, 0};
    for (const auto& c : path) {
        switch (c.op) {
            case PathCommand::Op::MoveTo:
            case PathCommand::Op::LineTo:
                cur = {c.p[0], c.p[1]};
                add(cur.x, cur.y);
                break;
            case PathCommand::Op::CurveTo: {
                double p0[2] = {cur.x, cur.y}, p1[2] = {c.p[0], c.p[1]}, p2[2] = {c.p[2], c.p[3]},
                       p3[2] = {c.p[4], c.p[5]};
                add(p3[0], p3[1]);
                for (int k = 0; k < 2; ++k) {
                    // Roots of the derivative: a t^2 + b t + c = 0.
                    double qa = -p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k];
                    // These are the derivative's coefficients divided by 3, which leaves the roots
                    // the same.
                    double qb = 2 * (p0[k] - 2 * p1[k] + p2[k]);
                    double qc = p1[k] - p0[k];
                    double roots[2];
                    int n = 0;
                    // Here the derivative is a straight line, and dividing by qa would blow up.
                    // For y values 0, 4, 4, 0, qa is 0, qb -8 and qc 4, so the root is 0.5 and the
                    // curve peaks at 3, not 4.
                    if (std::abs(qa) < 1e-12) {
                        if (std::abs(qb) > 1e-12) roots[n++] = -qc / qb;
                    } else {
                        double disc = qb * qb - 4 * qa * qc;
                        if (disc >= 0) {
                            double sq = std::sqrt(disc);
                            roots[n++] = (-qb + sq) / (2 * qa);
                            roots[n++] = (-qb - sq) / (2 * qa);
                        }
                    }
                    for (int i = 0; i < n; ++i) {
                        double tt = roots[i];
                        // Such a root lies beyond the drawn part of the curve, and counting it
                        // would make the box too large.
                        if (tt <= 0 || tt >= 1) continue;
                        double u = 1 - tt;
                        auto at = [&](int axis) {
                            return u * u * u * p0[axis] + 3 * u * u * tt * p1[axis] + 3 * u * tt * tt * p2[axis] +
                                   tt * tt * tt * p3[axis];
                        };
                        add(at(0), at(1));
                    }
                }
                cur = {p3[0], p3[1]};
                break;
            }
            case PathCommand::Op::Close:
                break;
        }
    }
    // Still inverted means that no point was added, as with an empty path; the infinities must not
    // reach the result.
    if (l > r) return {};
    return {l, t, r - l, b - t};
}

}  // namespace art::svg
