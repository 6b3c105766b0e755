// SVG micro-syntaxes: path data, transforms, placement decomposition, colours.
#include <gtest/gtest.h>

#include <cmath>

#include "art/SvgColor.h"
#include "art/SvgPath.h"

using namespace runtime;
using art::svg::parsePathData;

namespace {

// Tally of a parsed path by kind of command. Curves of every spelling (C, S, Q, T, A) are expected
// to arrive as CurveTo, and H and V as LineTo, so four counters are enough for the table below.
struct Counts {
    int moves = 0, lines = 0, curves = 0, closes = 0;
};
Counts count(const Path& p) {
    Counts c;
    for (const auto& cmd : p) {
        if (cmd.op == PathCommand::Op::MoveTo) ++c.moves;
        if (cmd.op == PathCommand::Op::LineTo) ++c.lines;
        if (cmd.op == PathCommand::Op::CurveTo) ++c.curves;
        if (cmd.op == PathCommand::Op::Close) ++c.closes;
    }
    return c;
}

// One row of path data with what it should parse to. The bounds are x, y, width and height, not
// two corners: "M10 20 L30 40" gives {10, 20, 20, 20}.
struct PathCase {
    const char* d;
    Rect bounds;
    int moves, lines, curves, closes;
};

TEST(SvgPath, EveryCommandGivesTheExpectedGeometry) {
    // Some rows are picked so that a wrong current point shows in the bounds. After Z in "M0 0 10
    // 0 10 10Z m5 5 l1 1" the relative move goes to (5, 5), inside the triangle's box; counted
    // from (10, 10) it would reach (16, 16) and widen the box.
    const PathCase cases[] = {
        {"M10 20 L30 40", {10, 20, 20, 20}, 1, 1, 0, 0},
        {"M10,20 30,40 50,20", {10, 20, 40, 20}, 1, 2, 0, 0},          // implicit L after M
        {"m10 20 20 20 20 -20", {10, 20, 40, 20}, 1, 2, 0, 0},         // implicit relative l after m
        {"M0 0 H10 V5 h-5 v5 z", {0, 0, 10, 10}, 1, 4, 0, 1},
        {"M0 0 10 0 10 10Z m5 5 l1 1", {0, 0, 10, 10}, 2, 3, 0, 1},    // after Z, m starts at the subpath start
        {"M1-2.5.5.5", {0.5, -2.5, 0.5, 3}, 1, 1, 0, 0},               // packed numbers
        {"M0,0 1e1,0 1E+1,1e1", {0, 0, 10, 10}, 1, 2, 0, 0},           // exponents
        {"M0 0 C0 10 10 10 10 0", {0, 0, 10, 7.5}, 1, 0, 1, 0},        // cubic extremum at 3/4 of the height
        {"M0 0 c0 10 10 10 10 0 s10 -10 10 0", {0, -7.5, 20, 15}, 1, 0, 2, 0},  // S reflects
        {"M0 0 Q5 10 10 0", {0, 0, 10, 5}, 1, 0, 1, 0},                // quadratic peak at half its control
        {"M0 0 Q5 10 10 0 T20 0", {0, -5, 20, 10}, 1, 0, 2, 0},        // T reflects
        {"M0 0 q5 10 10 0 t10 0", {0, -5, 20, 10}, 1, 0, 2, 0},
        {"M0 10 A10 10 0 0 1 20 10", {0, 0, 20, 10}, 1, 0, 2, 0},      // upper half circle, two quarters
        {"M0 10 A10 10 0 0 0 20 10", {0, 10, 20, 10}, 1, 0, 2, 0},     // sweep flips it below
        {"M0 0 a5 5 0 1 1 0 0.001", {0, -5, 10, 10}, 1, 0, 4, 0},      // nearly full circle through the origin
        {"M0 0 a1 1 0 0010 0", {0, 0, 10, 5}, 1, 0, 2, 0},             // radii too small are scaled; packed flags
        {"M0 0 A0 5 0 0 1 10 0", {0, 0, 10, 0}, 1, 1, 0, 0},           // zero radius: a line
        {"M 0 0 L 10 10 Z Z", {0, 0, 10, 10}, 1, 1, 0, 2},
        {"", {}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        Path p;
        std::string err;
        // Empty path data must parse too, and its bounds equal a default Rect. A failed parse ends
        // the whole test, so later rows are then not tried.
        ASSERT_TRUE(parsePathData(c.d, p, &err)) << err;
        Counts n = count(p);
        EXPECT_EQ(n.moves, c.moves);
        EXPECT_EQ(n.lines, c.lines);
        EXPECT_EQ(n.curves, c.curves);
        EXPECT_EQ(n.closes, c.closes);
        Rect b = art::svg::pathBounds(p);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3);
        EXPECT_NEAR(b.w, c.bounds.w, 1e-3);
        EXPECT_NEAR(b.h, c.bounds.h, 1e-3);
    }
}

// Two half circles of radius 10 about the origin, from (10, 0) to (-10, 0) and back again.
TEST(SvgPath, ArcsFollowTheCircle) {
    Path p;
    ASSERT_TRUE(parsePathData("M10 0 A10 10 0 1 1 -10 0 A10 10 0 1 1 10 0", p));
    // Every curve's midpoint lies on the circle (a quarter-turn cubic is off by far less than 0.01).
    Point cur{10, 0};
    for (const auto& c : p) {
        if (c.op != PathCommand::Op::CurveTo) continue;
        // A cubic at t = 0.5 weighs its start, two controls and end by 1/8, 3/8, 3/8 and 1/8. A
        // CurveTo stores only the controls and the end, in p[0] to p[5], so the start has to come
        // from cur.
        double mx = 0.125 * cur.x + 0.375 * c.p[0] + 0.375 * c.p[2] + 0.125 * c.p[4];
        double my = 0.125 * cur.y + 0.375 * c.p[1] + 0.375 * c.p[3] + 0.125 * c.p[5];
        EXPECT_NEAR(std::hypot(mx, my), 10, 0.01);
        // Moved on only after the midpoint is taken, because this curve's end is the next one's
        // start.
        cur = {c.p[4], c.p[5]};
    }
    // The joins are held far tighter than the midpoints: the approximation may bulge a little, but
    // the path has to close on its starting point.
    EXPECT_NEAR(cur.x, 10, 1e-9);
    EXPECT_NEAR(cur.y, 0, 1e-9);
}

TEST(SvgPath, BadDataStopsAtTheErrorAndSaysWhere) {
    // In order: no leading move, half a coordinate pair, a word for a number, an arc flag that is
    // neither 0 nor 1, an unknown command, numbers with no command, and a number after Z, which
    // takes none.
    const char* bad[] = {"L10 10", "M10", "M0 0 L10 x", "M0 0 A10 10 0 2 1 5 5", "M0 0 K5 5", "10 10",
                         "M0 0 Z 5"};
    for (const char* d : bad) {
        SCOPED_TRACE(d);
        Path p;
        std::string err;
        EXPECT_FALSE(parsePathData(d, p, &err));
        EXPECT_NE(err.find("character"), std::string::npos) << err;
    }
    Path p;
    // The error text is optional. M and the first L are the two commands kept; the second L got an
    // x but no y, so it adds nothing.
    EXPECT_FALSE(parsePathData("M0 0 L10 10 L20 oops", p));
    EXPECT_EQ(p.size(), 2u);  // what came before the error is kept, as SVG renders it
}

// The transform written last acts on the point first. With "translate(100,50) rotate(90)", (10, 0)
// turns to (0, 10) and then moves to (100, 60); the other order would give (-50, 110).
TEST(SvgTransform, ListsComposeLeftToRight) {
    struct Case {
        const char* text;
        Point in, out;
    };
    // With a centre, the turn is made about that point: for "rotate(90 10 10)", (10, 0) lies at
    // (0, -10) from the centre, turns to (10, 0) and lands on (20, 10). An empty list is the
    // identity.
    const Case cases[] = {
        {"translate(10,20)", {1, 1}, {11, 21}},
        {"translate(10)", {1, 1}, {11, 1}},
        {"scale(2)", {1, 3}, {2, 6}},
        {"scale(2,-1)", {1, 3}, {2, -3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},
        {"translate(100,50) rotate(90)", {10, 0}, {100, 60}},
        {"matrix(1 0 0 1 5 6)", {0, 0}, {5, 6}},
        {"skewX(45)", {0, 10}, {10, 10}},
        {"skewY(45)", {10, 0}, {10, 10}},
        {" translate( 1 , 2 ),scale(3) ", {1, 1}, {4, 5}},
        {"", {7, 8}, {7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Matrix m;
        ASSERT_TRUE(art::svg::parseTransform(c.text, m));
        Point p = m.apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9);
        EXPECT_NEAR(p.y, c.out.y, 1e-9);
    }
    // An unclosed bracket, a rotate with two numbers (it takes one or three), an unknown name, no
    // argument, and a word for a number. Each must also give a reason.
    for (const char* bad : {"translate(1,2", "rotate(1,2)", "wobble(3)", "scale()", "translate(a)"}) {
        Matrix m;
        std::string why;
        EXPECT_FALSE(art::svg::parseTransform(bad, m, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

// The parts are read in the order translate, rotate, scale, with the rotation in degrees. A mirror
// could be split in more than one way; the expected rows fix the choice of a positive x scale with
// the sign carried by y.
TEST(SvgTransform, DecomposesIntoWhatANodeReadsBack) {
    struct Case {
        const char* text;
        double x, y, rotation, sx, sy;
    };
    const Case cases[] = {
        {"translate(100,50) rotate(90)", 100, 50, 90, 1, 1},
        {"translate(3,4) rotate(-30) scale(2,0.5)", 3, 4, -30, 2, 0.5},
        {"rotate(180)", 0, 0, 180, 1, 1},
        {"scale(-1,1)", 0, 0, 180, 1, -1},  // a mirror reads as a half turn with y flipped
        {"matrix(0 1 -1 0 7 8)", 7, 8, 90, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Matrix m;
        ASSERT_TRUE(art::svg::parseTransform(c.text, m));
        auto p = art::svg::decompose(m);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.x, 1e-9);
        EXPECT_NEAR(p->y, c.y, 1e-9);
        EXPECT_NEAR(p->rotation, c.rotation, 1e-9);
        EXPECT_NEAR(p->scaleX, c.sx, 1e-9);
        EXPECT_NEAR(p->scaleY, c.sy, 1e-9);
        // Rebuilding the node's matrix gives back the authored one.
        Matrix back = Matrix::translation(p->x, p->y) * Matrix::rotationDegrees(p->rotation) *
                      Matrix::scaling(p->scaleX, p->scaleY);
        EXPECT_NEAR(back.a, m.a, 1e-9);
        EXPECT_NEAR(back.b, m.b, 1e-9);
        EXPECT_NEAR(back.c, m.c, 1e-9);
        EXPECT_NEAR(back.d, m.d, 1e-9);
    }
    // These parse, so the refusal comes from decompose itself. A skew has no place among the
    // parts, a zero scale leaves no direction to read an angle from, and an uneven scale between
    // two rotations amounts to a skew.
    for (const char* t : {"skewX(10)", "scale(0)", "rotate(30) scale(2,1) rotate(20)"}) {
        Matrix m;
        ASSERT_TRUE(art::svg::parseTransform(t, m));
        EXPECT_FALSE(art::svg::decompose(m)) << t;
    }
}

// Channels run from 0 to 1 and are not rounded to whole bytes: 50% must give 127.5 / 255, and
// rounding to 128 would miss the tolerance. In eight-digit hex the alpha comes last, and names
// match in any case.
TEST(SvgValues, ColoursAndNumbers) {
    struct Case {
        const char* text;
        Color c;
    };
    const Case cases[] = {
        {"#f00", {1, 0, 0, 1}},
        {"#00ff00", {0, 1, 0, 1}},
        {"#0000FF80", {0, 0, 1, 128 / 255.0}},
        {"rgb(255, 0, 51)", {1, 0, 0.2, 1}},
        {"rgb(100%,50%,0%)", {1, 127.5 / 255, 0, 1}},
        {"rgba(0,0,0,0.5)", {0, 0, 0, 0.5}},
        {"rgb(0 255 0)", {0, 1, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"DarkSlateGray", {0x2f / 255.0, 0x4f / 255.0, 0x4f / 255.0, 1}},
        {"transparent", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = art::svg::parseColor(c.text);
        ASSERT_TRUE(got);
        EXPECT_NEAR(got->r, c.c.r, 1e-9);
        EXPECT_NEAR(got->g, c.c.g, 1e-9);
        EXPECT_NEAR(got->b, c.c.b, 1e-9);
        EXPECT_NEAR(got->a, c.c.a, 1e-9);
    }
    // An empty string is an error here, unlike empty path data or an empty transform list.
    for (const char* bad : {"#ff", "#ggg", "rgb(1,2)", "blurple", "", "rgb(1,2,3"})
        EXPECT_FALSE(art::svg::parseColor(bad)) << bad;

    // Spaces around a number are allowed, but the rest of the text must belong to it. 1e999 is
    // well formed yet beyond the range of a double, so it is refused instead of becoming infinity.
    EXPECT_EQ(art::svg::parseNumber(" -1.5e2 "), -150);
    EXPECT_FALSE(art::svg::parseNumber("12abc"));
    EXPECT_FALSE(art::svg::parseNumber("1e999"));
    // The second argument is what a percentage is taken of: half of 400 is 200. An inch is 96
    // pixels, as in CSS.
    EXPECT_DOUBLE_EQ(*art::svg::parseLength("50%", 400), 200);
    EXPECT_DOUBLE_EQ(*art::svg::parseLength("1in"), 96);
    EXPECT_FALSE(art::svg::parseLength("3 furlongs"));
}

}  // namespace
