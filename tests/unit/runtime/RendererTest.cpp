// The renderer paints the display tree into pixels: colours, effects, clipping,
// the showAll letterbox, and repainting only what changed.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/RasterCache.h"
#include "runtime/Renderer.h"
#include "runtime/RenderTuning.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

using namespace runtime;

namespace {

// Channels run 0 to 255 and the colour is straight, not premultiplied, so expected values can be
// written as ordinary colours.
struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

// Unpremultiplied colour of one pixel of an ARGB32 surface.
Px pixelAt(cairo_surface_t* s, int x, int y) {
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
    uint32_t p = reinterpret_cast<uint32_t*>(row)[x];
    int a = p >> 24;
    // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives 128. A
    // fully transparent pixel has no colour to recover and reads as 0, which also avoids dividing
    // by zero.
    auto un = [a](int v) { return a == 0 ? 0 : int(std::lround(v * 255.0 / a)); };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), a};
}

::testing::AssertionResult near(Px got, Px want, int tol = 2) {
    // The tolerance holds for each channel separately. The default of 2 absorbs the rounding of
    // blending and unpremultiplying; tests of hard edges pass 0. Returning an AssertionResult puts
    // both colours into the failure message.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
        std::abs(got.a - want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                         << ") instead of (" << want.r << "," << want.g << "," << want.b << ","
                                         << want.a << ")";
}

Color rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

const Px WHITE{255, 255, 255, 255};
const Px BLACK{0, 0, 0, 255};

// Pixels whose colour differs by more than `tol` in any channel.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b, int tol = 1) {
    // The size comes from the first surface alone, so the second must be at least as large. A
    // pixel counts once however many of its channels differ.
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Px p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            if (std::abs(p.r - q.r) > tol || std::abs(p.g - q.g) > tol || std::abs(p.b - q.b) > tol ||
                std::abs(p.a - q.a) > tol)
                ++n;
        }
    return n;
}

// Rasters are cached on the nodes and not in the renderer, so a new Renderer alone would still
// find the old ones. The walk drops them for the node and its whole subtree.
void forgetRasters(DisplayNode& n) {
    n.renderCache().reset();
    for (auto& c : n.children()) forgetRasters(*c);
}

// The same stage painted from scratch by a renderer that has never seen it.
long differsFromFreshRender(Stage& stage, Renderer& used, int w, int h, int tol = 1) {
    // The caches go first, so that the fresh renderer has to rasterise everything itself, and the
    // whole stage is damaged so that it paints all of it. The used renderer does not render again:
    // its surface is compared as its last render left it. Afterwards the nodes hold the fresh
    // renderer's rasters and the stage's damage is used up.
    forgetRasters(stage);
    Renderer fresh;
    stage.damageAll();
    fresh.render(stage, w, h);
    return differingPixels(used.surface(), fresh.surface(), tol);
}

std::shared_ptr<Shape> shapeOf(std::function<void(Drawing&)> build) {
    auto d = std::make_shared<Drawing>();
    build(*d);
    // The ops are pushed straight into the drawing, so the bounds have to be worked out once they
    // are all there and before a shape uses them.
    d->computeBounds();
    return std::make_shared<Shape>(d);
}

// The corners run in one fixed direction. Two such rectangles in one path therefore wind the same
// way, which matters for the even-odd test below.
Path rectPath(double x, double y, double w, double h) {
    return {{PathCommand::Op::MoveTo, {x, y}},
            {PathCommand::Op::LineTo, {x + w, y}},
            {PathCommand::Op::LineTo, {x + w, y + h}},
            {PathCommand::Op::LineTo, {x, y + h}},
            {PathCommand::Op::Close, {}}};
}

Paint solid(Color c) {
    Paint p;
    p.kind = Paint::Kind::Solid;
    p.color = c;
    return p;
}

class RendererTest : public ::testing::Test {
protected:
    // The stage and the default paint size are both 40 x 40, so stage units are pixels in the
    // tests that use this fixture.
    Stage stage{40, 40};
    Renderer renderer;
    // The returned surface belongs to the renderer, so callers must not destroy it. Calling it
    // again renders the stage's changes since the last call.
    cairo_surface_t* paint(int w = 40, int h = 40) {
        renderer.render(stage, w, h);
        return renderer.surface();
    }
};

}  // namespace

TEST_F(RendererTest, FillsAndBlendsWithAlpha) {
    stage.addChild(Shape::rectangle({0, 0, 10, 10}, rgb(200, 30, 60)));
    auto half = Shape::rectangle({20, 0, 10, 10}, rgb(0, 0, 255));
    half->setAlpha(0.5);
    stage.addChild(half);
    auto s = paint();
    EXPECT_TRUE(near(pixelAt(s, 5, 5), {200, 30, 60, 255}));
    // Half of 0 plus half of the white 255 gives 128 in red and green, while blue stays at 255.
    EXPECT_TRUE(near(pixelAt(s, 25, 5), {128, 128, 255, 255})) << "half blue over the white stage";
    EXPECT_TRUE(near(pixelAt(s, 15, 5), WHITE));
    EXPECT_TRUE(near(pixelAt(s, 5, 15), WHITE));
}

TEST_F(RendererTest, ContainerAlphaFadesTheSubtreeAsOne) {
    // Two overlapping opaque children under a half-transparent parent: the
    // overlap must not be darker than the rest.
    auto parent = std::make_shared<DisplayNode>();
    // The first child covers x 0 to 20 and the second 10 to 30. Faded one by one, the shared part
    // would be halved twice, to about 64; faded as one layer it is 128 like the rest.
    parent->addChild(Shape::rectangle({0, 0, 20, 10}, rgb(0, 0, 0)));
    parent->addChild(Shape::rectangle({10, 0, 20, 10}, rgb(0, 0, 0)));
    parent->setAlpha(0.5);
    stage.addChild(parent);
    auto s = paint();
    EXPECT_TRUE(near(pixelAt(s, 5, 5), {128, 128, 128, 255}));
    EXPECT_TRUE(near(pixelAt(s, 15, 5), {128, 128, 128, 255}));
}

TEST_F(RendererTest, ColourTransformsWorkOnUnpremultipliedColourAndClamp) {
    struct Case {
        const char* what;
        ColorTransform ct;
        Px want;
    };
    // Doubling takes (100, 50, 200) to (200, 100, 400), and blue stops at 255.
    ColorTransform doubled;
    doubled.redMultiplier = doubled.greenMultiplier = doubled.blueMultiplier = 2;
    // 100 + 50 is 150, 50 - 80 stops at 0 and 200 + 100 stops at 255.
    ColorTransform offsets;
    offsets.redOffset = 50;
    offsets.greenOffset = -80;
    offsets.blueOffset = 100;
    // Half of the colour plus half of white: 100 becomes 177.5, 50 becomes 152.5 and 200 becomes
    // 227.5.
    ColorTransform faded;
    faded.alphaMultiplier = 0.5;
    // A multiplier of 0 discards the old red and the offset alone supplies 255. Red then stays 255
    // over white, while green and blue come out as in the faded case.
    ColorTransform tinted;
    tinted.redMultiplier = 0;
    tinted.redOffset = 255;
    tinted.alphaMultiplier = 0.5;
    const Case cases[] = {
        {"doubled is brighter, blue clamped", doubled, {200, 100, 255, 255}},
        {"offsets add and clamp at 0 and 255", offsets, {150, 0, 255, 255}},
        {"alpha only fades over white", faded, {178, 153, 228, 255}},
        {"red replaced, then half over white", tinted, {255, 153, 228, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stage st(20, 20);
        auto item = std::make_shared<DisplayNode>();
        item->addChild(Shape::rectangle({0, 0, 10, 10}, rgb(100, 50, 200)));
        // The second square lies beside the first, so a transform that reached only one child
        // would show at x 15.
        item->addChild(Shape::rectangle({10, 0, 10, 10}, rgb(100, 50, 200)));
        item->setColorTransform(c.ct);
        st.addChild(item);
        Renderer r;
        r.render(st, 20, 20);
        EXPECT_TRUE(near(pixelAt(r.surface(), 5, 5), c.want));
        EXPECT_TRUE(near(pixelAt(r.surface(), 15, 5), c.want)) << "the whole subtree";
        EXPECT_TRUE(near(pixelAt(r.surface(), 5, 15), WHITE)) << "nothing outside what it draws";
    }
}

TEST_F(RendererTest, SemiTransparentPixelsAreTransformedUnpremultiplied) {
    // The straight colour (100, 50, 200) doubles to (200, 100, 255) and alpha stays at 128.
    // Doubling the stored, premultiplied blue of about 100 would give 200, which misses the clamp
    // at 255 and exceeds the alpha.
    auto sh = Shape::rectangle({0, 0, 10, 10}, {100 / 255.0, 50 / 255.0, 200 / 255.0, 0.5});
    ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 2;
    sh->setColorTransform(ct);
    // The node is written on its own because the white stage would hide its alpha.
    Renderer::writeNodePng(*sh, {0, 0, 10, 10}, 10, 10, ::testing::TempDir() + "/semi.png");
    cairo_surface_t* png = cairo_image_surface_create_from_png((::testing::TempDir() + "/semi.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // At alpha 128 one stored step is worth about two levels of straight colour, hence the wider
    // tolerance.
    EXPECT_TRUE(near(pixelAt(png, 5, 5), {200, 100, 255, 128}, 3));
    cairo_surface_destroy(png);
}

TEST_F(RendererTest, ColourMatrixGreysTheWholeSubtreeOnly) {
    auto group = std::make_shared<DisplayNode>();
    group->addChild(Shape::rectangle({0, 0, 10, 10}, rgb(255, 0, 0)));
    auto green = Shape::rectangle({0, 0, 10, 10}, rgb(0, 255, 0));
    green->setX(10);
    group->addChild(green);
    ColorMatrix grey;
    // Each row makes one output channel from red, green, blue, alpha and an offset, five entries
    // to a row. The three colour rows get the same weights, which gives grey; the alpha row keeps
    // its default.
    for (int row = 0; row < 3; ++row) {
        grey.m[row * 5 + 0] = 0.299;
        grey.m[row * 5 + 1] = 0.587;
        grey.m[row * 5 + 2] = 0.114;
    }
    grey.m[4] = 20;  // an offset in 0..255 units on red
    group->setColorMatrix(grey);
    stage.addChild(group);
    stage.addChild(Shape::rectangle({0, 20, 10, 10}, rgb(255, 0, 0)));
    auto s = paint();
    // Pure red weighs 0.299 * 255, about 76, and the offset lifts its red channel to 96. Pure
    // green weighs about 150, so its red channel becomes 170.
    EXPECT_TRUE(near(pixelAt(s, 5, 5), {96, 76, 76, 255}));
    EXPECT_TRUE(near(pixelAt(s, 15, 5), {170, 150, 150, 255}));
    // Just past the green square the group is empty. If the offset of 20 were applied there, the
    // pixel would no longer be plain white.
    EXPECT_TRUE(near(pixelAt(s, 20, 5), WHITE)) << "transparent parts stay transparent";
    EXPECT_TRUE(near(pixelAt(s, 25, 5), WHITE));
    EXPECT_TRUE(near(pixelAt(s, 5, 25), {255, 0, 0, 255})) << "a sibling keeps its colour";
}

TEST_F(RendererTest, ClipRectCutsTheSubtreeInLocalCoordinates) {
    auto holder = std::make_shared<DisplayNode>();
    holder->addChild(Shape::rectangle({0, 0, 20, 20}, rgb(0, 0, 255)));
    // The clip is in the holder's own units. Scale 2 and position (10, 10) turn 5 x 10 into x 10
    // to 20 and y 10 to 30 on the stage, while the child itself would reach 50 both ways.
    holder->setClipRect(Rect{0, 0, 5, 10});
    holder->setPosition(10, 10);
    holder->setScale(2);
    stage.addChild(holder);
    auto s = paint();
    EXPECT_TRUE(near(pixelAt(s, 12, 12), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(s, 18, 28), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(s, 21, 12), WHITE)) << "right of the clip (x 5 local is 20 on stage)";
    EXPECT_TRUE(near(pixelAt(s, 12, 31), WHITE)) << "below the clip";
}

// One stage is drawn into a square window and a wide one, so that the bars fall on different
// sides. The probes are mirrored through the window's centre, which also checks that the content
// is centred and the bars are equal.
TEST(RendererLetterbox, ShowAllScalesUniformlyCentredWithBlackBars) {
    Stage stage;  // 800 x 405
    stage.setScaleMode("showAll");
    stage.addChild(Shape::rectangle({0, 0, 800, 405}, rgb(0, 128, 0)));
    stage.addChild(Shape::rectangle({0, 0, 400, 200}, rgb(255, 0, 0)));     // top-left quarter
    stage.addChild(Shape::rectangle({390, 192, 20, 20}, rgb(0, 0, 255)));   // the centre
    struct Case {
        int w, h;
        Px topLeft, centre, edgeBar;
        int barX, barY;          // a pixel in a bar
        int contentX, contentY;  // a pixel just inside the content
    };
    // 1:1 window: scale 0.125, content 100 x 50.6 from y 24.7 -> bars above and below.
    // 2:1 window: scale 100/405, content 197.5 wide from x 1.2 -> thin bars left and right.
    const Case cases[] = {
        {100, 100, {255, 0, 0, 255}, {0, 0, 255, 255}, BLACK, 50, 10, 10, 26},
        {200, 100, {255, 0, 0, 255}, {0, 0, 255, 255}, BLACK, 0, 50, 2, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Renderer r;
        // The two cases share the stage, and the first render uses up its damage, so the whole
        // stage is marked again for the next renderer.
        stage.damageAll();
        r.render(stage, c.w, c.h);
        auto* s = r.surface();
        ASSERT_EQ(cairo_image_surface_get_width(s), c.w);
        EXPECT_TRUE(near(pixelAt(s, c.barX, c.barY), c.edgeBar));
        EXPECT_TRUE(near(pixelAt(s, c.w - 1 - c.barX, c.h - 1 - c.barY), c.edgeBar));
        // The blue square spans stage units 390 to 410 by 192 to 212. At scale 0.125 that is only
        // about 2.5 pixels wide, so a small error in centring would miss it.
        EXPECT_TRUE(near(pixelAt(s, c.w / 2, c.h / 2), c.centre));
        EXPECT_TRUE(near(pixelAt(s, c.contentX, c.contentY), c.topLeft));
        // The mirrored content pixel lies beyond the red quarter, so it shows the green behind.
        // Finding red or black here would mean a wrong scale or offset.
        EXPECT_TRUE(near(pixelAt(s, c.w - 1 - c.contentX, c.h - 1 - c.contentY), {0, 128, 0, 255}));
    }
}

TEST(RendererLetterbox, VectorArtIsRasterisedAtTheDeviceScale) {
    // A 4-unit square at scale 8 must have hard edges exactly on its pixels,
    // not the blur of a small raster blown up.
    Stage stage(10, 10);
    // An 80 pixel window over 10 units gives the scale of 8.
    stage.setScaleMode("showAll");
    stage.addChild(Shape::rectangle({2, 2, 4, 4}, rgb(0, 0, 0)));
    Renderer r;
    r.render(stage, 80, 80);
    // The square's edges fall at 2 * 8 = 16 and 6 * 8 = 48. Pixels 15 and 48 are the first ones
    // outside, 16 and 47 the outermost inside, and with a tolerance of 0 any smoothing across the
    // edge fails.
    EXPECT_TRUE(near(pixelAt(r.surface(), 15, 30), WHITE, 0));
    EXPECT_TRUE(near(pixelAt(r.surface(), 16, 30), BLACK, 0));
    EXPECT_TRUE(near(pixelAt(r.surface(), 47, 47), BLACK, 0));
    EXPECT_TRUE(near(pixelAt(r.surface(), 48, 47), WHITE, 0));
}

TEST_F(RendererTest, DrawingOpsGradientsStrokesEvenOddAndGroups) {
    // Left to right black to white.
    stage.addChild(shapeOf([](Drawing& d) {
        DrawOp op;
        op.path = rectPath(0, 0, 20, 4);
        op.fill.kind = Paint::Kind::Linear;
        op.fill.x1 = 0;
        op.fill.x2 = 20;
        op.fill.stops = {{0, rgb(0, 0, 0)}, {1, rgb(255, 255, 255)}};
        d.ops.push_back(op);
    }));
    // A gradient placed by its matrix and repeated: a 0..5 ramp moved by 20 and repeating.
    stage.addChild(shapeOf([](Drawing& d) {
        DrawOp op;
        op.path = rectPath(20, 0, 20, 4);
        op.fill.kind = Paint::Kind::Linear;
        op.fill.x1 = 0;
        op.fill.x2 = 5;
        // The ramp is defined over 0 to 5 in its own space and the matrix moves it to x 20 to 25.
        // Repeat then starts it again at 25, 30 and 35.
        op.fill.gradientMatrix = Matrix::translation(20, 0);
        op.fill.spread = Paint::Spread::Repeat;
        op.fill.stops = {{0, rgb(0, 0, 0)}, {1, rgb(255, 0, 0)}};
        d.ops.push_back(op);
    }));
    // A stroked outline, no fill.
    stage.addChild(shapeOf([](Drawing& d) {
        DrawOp op;
        op.path = rectPath(2, 8, 10, 10);
        op.stroke = solid(rgb(0, 0, 255));
        // The pen is centred on the outline, so the left edge at x 2 is painted from 1 to 3 and
        // the inside stays empty.
        op.strokeStyle.width = 2;
        d.ops.push_back(op);
    }));
    // Even-odd: a square with a square hole.
    stage.addChild(shapeOf([](Drawing& d) {
        DrawOp op;
        op.path = rectPath(20, 8, 12, 12);
        Path inner = rectPath(24, 12, 4, 4);
        // Both squares share one path and wind the same way, so a nonzero winding fill would paint
        // the hole too. Under even-odd a point in the inner square counts as crossed twice and
        // stays empty.
        op.path.insert(op.path.end(), inner.begin(), inner.end());
        op.evenOddFill = true;
        op.fill = solid(rgb(0, 128, 0));
        d.ops.push_back(op);
    }));
    // A half-opaque group clipped to its left half, and a half-opaque op.
    stage.addChild(shapeOf([](Drawing& d) {
        DrawOp begin;
        begin.kind = DrawOp::Kind::BeginGroup;
        begin.opacity = 0.5;
        // On a BeginGroup the path is the clip of the group: x 0 to 5 here, although the ops
        // inside reach x 10.
        begin.path = rectPath(0, 24, 5, 6);
        d.ops.push_back(begin);
        DrawOp op;
        op.path = rectPath(0, 24, 10, 6);
        op.fill = solid(rgb(0, 0, 0));
        d.ops.push_back(op);
        // The op is reused, so its fill is kept and only the path changes. At x 3 the two
        // rectangles overlap: one layer at half opacity gives 128, fading them separately would
        // give 64.
        op.path = rectPath(2, 24, 8, 6);  // overlaps inside the group: still one layer
        d.ops.push_back(op);
        DrawOp end;
        end.kind = DrawOp::Kind::EndGroup;
        d.ops.push_back(end);
        DrawOp faint;
        // This op stands outside the group, so only its own opacity counts: three quarters of
        // white is 191.
        faint.path = rectPath(20, 24, 10, 6);
        faint.fill = solid(rgb(0, 0, 0));
        faint.opacity = 0.25;
        d.ops.push_back(faint);
    }));
    auto s = paint();
    // Pixels are judged at their centres. Pixel 1 lies at 1.5 / 20 of the ramp, about 19, pixel 10
    // at about 134 and pixel 19 at about 249; the limits leave room for the gradient's rounding.
    EXPECT_LT(pixelAt(s, 1, 2).r, 30);
    EXPECT_NEAR(pixelAt(s, 10, 2).r, 128, 12);
    EXPECT_GT(pixelAt(s, 19, 2).r, 225);
    // Pixel 24 is at 4.5 / 5 of the repeated ramp, about 230 in red, and pixel 25 at 0.5 / 5,
    // about 26. The jump between the two neighbours shows the restart.
    EXPECT_GT(pixelAt(s, 24, 2).r, 180) << "end of the first ramp";
    EXPECT_LT(pixelAt(s, 25, 2).r, 60) << "the ramp starts again";
    EXPECT_TRUE(near(pixelAt(s, 2, 12), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(s, 7, 13), WHITE)) << "stroke only";
    EXPECT_TRUE(near(pixelAt(s, 21, 9), {0, 128, 0, 255}));
    EXPECT_TRUE(near(pixelAt(s, 26, 14), WHITE)) << "even-odd hole";
    EXPECT_TRUE(near(pixelAt(s, 3, 27), {128, 128, 128, 255})) << "group composited once at half";
    EXPECT_TRUE(near(pixelAt(s, 7, 27), WHITE)) << "clipped by the group's path";
    EXPECT_TRUE(near(pixelAt(s, 25, 27), {191, 191, 191, 255}));
}

TEST_F(RendererTest, BitmapsShowTheirPixelsScaled) {
    auto bmp = std::make_shared<Bitmap>(BitmapData::filled(4, 4, 0, 200, 0, 255));
    bmp->setPosition(2, 2);
    bmp->setScale(2);
    stage.addChild(bmp);
    auto s = paint();
    // Four pixels at scale 2 from (2, 2) cover 2 to 10, so 2 and 9 are the first and last covered
    // pixels and 1 and 10 lie just outside.
    EXPECT_TRUE(near(pixelAt(s, 2, 2), {0, 200, 0, 255}));
    EXPECT_TRUE(near(pixelAt(s, 9, 9), {0, 200, 0, 255}));
    EXPECT_TRUE(near(pixelAt(s, 10, 10), WHITE));
    EXPECT_TRUE(near(pixelAt(s, 1, 1), WHITE));
}

namespace {
// Dark pixels of a surface: their count and mean x.
struct Ink {
    long count = 0;
    double meanX = 0;
    Rect box;
};
// Scans the half-open range x0 to x1, y0 to y1. Dark means red below 128, which suits black text
// on the white stage and leaves out the lighter half of the smoothed edges. With no dark pixel,
// count and meanX stay 0, so callers check the count as well.
Ink inkIn(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
    Ink ink;
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pixelAt(s, x, y).r < 128) {
                ++ink.count;
                sum += x;
                ink.box = ink.box.united({double(x), double(y), 1, 1});
            }
    if (ink.count) ink.meanX = sum / ink.count;
    return ink;
}
}  // namespace

TEST(RendererText, TextFieldsDrawInTheirBoxAligned) {
    // Draws the same word in the same box for one alignment and returns the mean x of its ink. The
    // box spans x 10 to 190, so its middle is 100.
    auto meanX = [](TextField::Align align) {
        Stage stage(200, 40);
        auto tf = std::make_shared<TextField>();
        tf->setBox({10, 5, 180, 30});
        TextField::Format f;
        f.fontSize = 20;
        f.align = align;
        tf->setFormat(f);
        tf->setText("Key");
        stage.addChild(tf);
        Renderer r;
        r.render(stage, 200, 40);
        Ink all = inkIn(r.surface(), 0, 0, 200, 40);
        // The same count over the whole stage and over the box alone proves that no ink fell
        // outside, without knowing the shape of the glyphs.
        Ink inside = inkIn(r.surface(), 10, 5, 190, 35);
        EXPECT_GT(all.count, 30);
        EXPECT_EQ(all.count, inside.count) << "nothing outside the box";
        return all.meanX;
    };
    double left = meanX(TextField::Align::Left), centre = meanX(TextField::Align::Center),
           right = meanX(TextField::Align::Right);
    EXPECT_LT(left, 50);
    EXPECT_NEAR(centre, 100, 12);
    EXPECT_GT(right, 150);
}

// The ink of a wrapping field with the default format, alone on a w x h stage.
Ink fieldInk(int w, int h, const Rect& box, const std::string& text) {
    Stage stage(w, h);
    auto tf = std::make_shared<TextField>();
    tf->setBox(box);
    tf->setText(text);
    stage.addChild(tf);
    Renderer r;
    // The stage and the surface have the same size, so the ink's box can be compared directly with
    // the field's box in units.
    r.render(stage, w, h);
    return inkIn(r.surface(), 0, 0, w, h);
}

TEST(RendererText, TextFieldWrapsAndClipsToItsBox) {
    Ink ink = fieldInk(100, 100, {0, 0, 60, 40}, "one two three four five six seven eight");
    EXPECT_GT(ink.box.h, 20) << "more than one line";
    EXPECT_LE(ink.box.right(), 60);
    EXPECT_LE(ink.box.bottom(), 40);
}

TEST(RendererText, TextRunsSitOnTheirBaselineAndAnchor) {
    Stage stage(200, 60);
    auto label = shapeOf([](Drawing& d) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        // Digits have no descenders, so the bottom of their ink shows where the baseline is.
        op.text.text = "1847";
        op.text.fontSize = 24;
        op.text.anchor = TextRun::Anchor::Middle;
        op.text.x = 100;
        op.text.y = 40;
        op.fill = solid(rgb(0, 0, 0));
        d.ops.push_back(op);
    });
    stage.addChild(label);
    Renderer r;
    r.render(stage, 200, 60);
    Ink ink = inkIn(r.surface(), 0, 0, 200, 60);
    ASSERT_GT(ink.count, 40);
    EXPECT_NEAR(ink.meanX, 100, 6) << "centred on its anchor";
    EXPECT_NEAR(ink.box.bottom(), 40, 2) << "digits stand on the baseline";
    // Digits are commonly about 0.7 of the font size high, so 24 gives around 17. The wide
    // tolerance allows for whichever font is installed.
    EXPECT_NEAR(ink.box.h, 17, 4) << "digit height of a 24 unit font";
}

TEST(RendererText, HugeBoxesAndFontSizesAreClampedForPango) {
    // A box millions of units wide once overflowed the conversion to pango's
    // int units; a giant font size reached pango as it was.
    EXPECT_GT(fieldInk(100, 40, {0, 5, 3e6, 30}, "Key").count, 30) << "the text still shows at the left of the box";

    TextRun run;
    run.text = "Hi";
    // Covers a size too large for pango's integers, one near the limit of a double, a negative one
    // and NaN, which fails ordinary comparisons and so can slip through a simple range check.
    for (double size : {1e9, 1e300, -5.0, std::nan("")}) {
        run.fontSize = size;
        Rect box = text::measureRun(run);
        EXPECT_TRUE(std::isfinite(box.w) && std::isfinite(box.h)) << size;
        // A line is taller than its font size, so the limit allows twice the maximum.
        EXPECT_LE(box.h, 2 * text::MAX_FONT_SIZE) << size;
    }
    run.fontSize = 1e9;
    // The upper limit alone would also accept an empty box, so the height needs a lower limit too.
    EXPECT_GT(text::measureRun(run).h, text::MAX_FONT_SIZE / 2) << "clamped, not dropped";
}

TEST(RendererDamage, IdleRenderDrawsNothing) {
    Stage stage(50, 50);
    stage.addChild(Shape::rectangle({0, 0, 10, 10}, rgb(255, 0, 0)));
    Renderer r;
    // The first render paints all 50 * 50 = 2500 pixels and reports them as one rectangle. It also
    // uses up the stage's damage, so the second returns no rectangles and does not even look up a
    // raster.
    EXPECT_EQ(r.render(stage, 50, 50).size(), 1u);
    EXPECT_EQ(r.lastStats().pixelsPainted, 2500);
    EXPECT_TRUE(r.render(stage, 50, 50).empty());
    EXPECT_EQ(r.lastStats().pixelsPainted, 0);
    EXPECT_EQ(r.lastStats().rastersBuilt + r.lastStats().rastersReused, 0);
    EXPECT_EQ(r.render(stage, 60, 50).size(), 1u) << "a new size repaints everything";
    // Neither the stage nor the size has changed since the last render, so only the invalidation
    // can cause this repaint.
    r.invalidate();
    EXPECT_EQ(r.render(stage, 60, 50).size(), 1u);
}

namespace {
// A room-like scene: a backdrop, a few groups with effects and a small item.
struct Scene {
    Stage stage{100, 60};
    std::shared_ptr<DisplayNode> item, group, door;
    Scene() {
        stage.setScaleMode("showAll");
        stage.addChild(shapeOf([](Drawing& d) {
            DrawOp op;
            op.path = rectPath(0, 0, 100, 60);
            op.fill.kind = Paint::Kind::Linear;
            op.fill.x2 = 100;
            op.fill.y2 = 60;
            op.fill.stops = {{0, rgb(40, 60, 90)}, {1, rgb(200, 180, 120)}};
            d.ops.push_back(op);
        }));
        group = std::make_shared<DisplayNode>();
        group->addChild(Shape::rectangle({0, 0, 20, 20}, rgb(180, 40, 40)));
        auto round = shapeOf([](Drawing& d) {
            DrawOp op;
            op.path = {{PathCommand::Op::MoveTo, {10, 0}},
                       {PathCommand::Op::CurveTo, {16, 0, 20, 4, 20, 10}},
                       {PathCommand::Op::CurveTo, {20, 16, 16, 20, 10, 20}},
                       {PathCommand::Op::CurveTo, {4, 20, 0, 16, 0, 10}},
                       {PathCommand::Op::Close, {}}};
            op.fill = solid(rgb(30, 160, 60));
            op.stroke = solid(rgb(0, 0, 0));
            op.strokeStyle.width = 1.5;
            d.ops.push_back(op);
        });
        // The fractional position and the rotation give the outline smoothed edges, which would
        // show a seam if a partial repaint did not line up with what was there.
        round->setPosition(12.5, 7.25);
        round->setRotation(20);
        group->addChild(round);
        group->setPosition(50, 20);
        stage.addChild(group);
        door = std::make_shared<DisplayNode>();
        door->addChild(Shape::rectangle({0, 0, 15, 30}, rgb(90, 60, 30)));
        door->setPosition(10, 20);
        stage.addChild(door);
        item = std::make_shared<DisplayNode>();
        item->addChild(Shape::rectangle({0, 0, 6, 6}, rgb(250, 220, 0)));
        item->setPosition(30, 10);
        stage.addChild(item);
    }
};
}  // namespace

// After one change, the repainted part plus the untouched rest must equal a complete repaint.
// Every change gets its own scene and renderer, so that no damage or cached raster carries over
// from the change before.
TEST(RendererDamage, RepaintingOnlyTheChangeMatchesAFullRepaint) {
    struct Change {
        const char* what;
        std::function<void(Scene&)> apply;
    };
    const Change changes[] = {
        {"move an item", [](Scene& s) { s.item->setPosition(70, 45); }},
        {"move by a fraction", [](Scene& s) { s.item->setPosition(30.37, 10.8); }},
        {"hide a door", [](Scene& s) { s.door->setVisible(false); }},
        {"fade a group", [](Scene& s) { s.group->setAlpha(0.4); }},
        {"select (brighten) a group",
         [](Scene& s) {
             ColorTransform ct;
             ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 2;
             s.group->setColorTransform(ct);
         }},
        {"grey a group",
         [](Scene& s) {
             ColorMatrix m;
             // Three equal rows make grey from weights that add up to 1, and the last row passes
             // alpha through.
             m.m = {0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0, 0, 0, 1, 0};
             s.group->setColorMatrix(m);
         }},
        {"clip a group", [](Scene& s) { s.group->setClipRect(Rect{2.5, 0, 11, 17}); }},
        {"turn a group", [](Scene& s) { s.group->setRotation(33); }},
    };
    // 170 x 102 gives the awkward scale 1.7, so edges fall between pixels.
    for (int w : {200, 170}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.what) + " at width " + std::to_string(w));
            Scene scene;
            // Keeps the stage's 100 to 60 shape, so there are no bars to repaint: 200 gives 120
            // and 170 gives 102.
            int h = w * 6 / 10;
            Renderer r;
            // This render uses up the damage of building the scene, so the rectangles of the next
            // one come from the change alone.
            r.render(scene.stage, w, h);
            c.apply(scene);
            auto rects = r.render(scene.stage, w, h);
            ASSERT_FALSE(rects.empty());
            long area = 0;
            // Overlapping rectangles are counted twice, so the sum can only overstate the
            // repainted area.
            for (auto& pr : rects) area += long(pr.w) * pr.h;
            EXPECT_LT(area, long(w) * h / 2) << "only the changed part";
            EXPECT_EQ(differsFromFreshRender(scene.stage, r, w, h), 0);
        }
    }
}

TEST(RendererDamage, ChangedRectsCoverTheOldAndNewPlaces) {
    Scene scene;
    Renderer r;
    r.render(scene.stage, 200, 120);  // scale 2
    scene.item->setPosition(80, 40);
    auto rects = r.render(scene.stage, 200, 120);
    auto covered = [&](int x, int y) {
        for (auto& pr : rects)
            if (x >= pr.x && x < pr.x + pr.w && y >= pr.y && y < pr.y + pr.h) return true;
        return false;
    };
    // At scale 2 the item of 6 x 6 units covers 12 x 12 pixels, from (60, 20) before the move and
    // from (160, 80) after it. Leaving out the first would leave a ghost on a window that copies
    // only these rectangles.
    for (int dy = 0; dy < 12; ++dy)
        for (int dx = 0; dx < 12; ++dx) {
            EXPECT_TRUE(covered(60 + dx, 20 + dy)) << "old place";
            EXPECT_TRUE(covered(160 + dx, 80 + dy)) << "new place";
        }
    EXPECT_FALSE(covered(100, 60)) << "not the whole screen";
    EXPECT_TRUE(near(pixelAt(r.surface(), 165, 85), {250, 220, 0, 255}));
}

TEST(RendererCache, MovesReuseRastersAndScalingRebuilds) {
    Scene scene;
    Renderer r;
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 5) << "backdrop, two group shapes, door, item";
    EXPECT_EQ(r.lastStats().rastersReused, 0);

    // At scale 2 the move is 2 pixels across and 4 down, so the edges fall on the pixel grid as
    // before and the raster still fits. The count of reused rasters can be higher, because other
    // leaves under the damage are drawn again too.
    scene.item->setPosition(31, 12);  // whole pixels
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 0);
    EXPECT_GE(r.lastStats().rastersReused, 1);

    // Only the item's own scale changes, so only its raster no longer fits.
    scene.item->setScale(1.5);
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 1);

    r.render(scene.stage, 300, 180);
    EXPECT_EQ(r.lastStats().rastersBuilt, 5) << "a new window size is a new device scale";
    // The scale of 2 was in use before, but the render at 300 x 180 dropped its rasters, so the
    // five are built again.
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 5) << "only the current size's rasters are kept";

    auto shape = std::static_pointer_cast<Shape>(scene.door->childAt(0));
    // The node stays in place and gets another drawing of the same size. Only the changed content
    // can tell the cache that the old raster is stale.
    shape->setDrawing(Shape::rectangle({0, 0, 15, 30}, rgb(10, 10, 10))->drawing());
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 1) << "new content is rasterised again";
    EXPECT_TRUE(near(pixelAt(r.surface(), 25, 60), {10, 10, 10, 255}));
}

TEST(RendererCache, ResizingKeepsOnlyTheCurrentSizesRasters) {
    // Every size a window had once stayed cached: memory grew with each resize.
    Scene scene;
    Renderer r;
    r.render(scene.stage, 200, 120);
    RasterUse atA = rasterUse(scene.stage);
    EXPECT_EQ(atA.rasters, 5u);
    // The sizes go up, down and back to one seen before, so leftovers of an earlier size would
    // show in the count or the bytes. At 420 x 250 the height limits the scale, to about 4.17.
    for (auto [w, h] : {std::pair{300, 180}, {420, 250}, {260, 150}, {300, 180}}) {
        r.render(scene.stage, w, h);
        RasterUse now = rasterUse(scene.stage);
        EXPECT_EQ(now.rasters, 5u) << w << "x" << h;
        // The same as a renderer that only ever saw this size.
        Scene alone;
        Renderer fresh;
        fresh.render(alone.stage, w, h);
        EXPECT_EQ(now.bytes, rasterUse(alone.stage).bytes) << w << "x" << h;
    }
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(rasterUse(scene.stage).bytes, atA.bytes) << "back to the first size's rasters alone";
    EXPECT_EQ(differsFromFreshRender(scene.stage, r, 200, 120), 0) << "and it draws as before";

    // A screenshot of another size still leaves the window's rasters in place.
    auto dir = std::filesystem::path(::testing::TempDir()) / "renderer_resize";
    std::filesystem::create_directories(dir);
    r.render(scene.stage, 200, 120);
    ASSERT_TRUE(Renderer::writePng(scene.stage, 400, 240, dir / "shot.png"));
    // Without damage the next render would do nothing and build no rasters anyway. Damaging the
    // whole stage makes it ask for each leaf's raster, so 0 built shows that the screenshot left
    // them in place.
    scene.stage.damageAll();
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 0);
    std::filesystem::remove_all(dir);
}

TEST(RendererCache, ShapesSharingADrawingShareARaster) {
    Stage stage(100, 20);
    auto first = Shape::rectangle({0, 0, 8, 8}, rgb(0, 0, 200));
    stage.addChild(first);
    for (int i = 1; i < 5; ++i) {
        // The copy is another node around the same Drawing object, so its raster is already there
        // when it is drawn. The five shapes therefore need one build and four reuses.
        auto copy = std::make_shared<Shape>(first->drawing());
        copy->setX(i * 10);
        stage.addChild(copy);
    }
    Renderer r;
    r.render(stage, 100, 20);
    EXPECT_EQ(r.lastStats().rastersBuilt, 1);
    EXPECT_EQ(r.lastStats().rastersReused, 4);
    EXPECT_TRUE(near(pixelAt(r.surface(), 44, 4), {0, 0, 200, 255}));
}

TEST(RendererPng, WritesTheStageAndSingleNodes) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "renderer_png";
    std::filesystem::create_directories(dir);
    Stage stage(40, 20);
    stage.setScaleMode("showAll");
    stage.addChild(Shape::rectangle({0, 0, 20, 20}, rgb(255, 0, 0)));
    Renderer window;
    // Clears the damage of building the stage, so what is left after the screenshot can only come
    // from the blue square added next.
    window.render(stage, 40, 20);
    stage.addChild(Shape::rectangle({20, 0, 20, 20}, rgb(0, 0, 255)));
    ASSERT_TRUE(Renderer::writePng(stage, 80, 80, dir / "stage.png"));
    EXPECT_TRUE(stage.hasDamage()) << "a screenshot leaves the damage to the window";
    // If the screenshot had used up the damage, the window would never show the blue square.
    EXPECT_FALSE(window.render(stage, 40, 20).empty());

    cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "stage.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 80);
    // At 80 x 80 the 40 x 20 stage is drawn at scale 2, into y 20 to 60. Row 5 is therefore in the
    // upper bar, and x 10 and 70 fall in the red and the blue half.
    EXPECT_TRUE(near(pixelAt(png, 10, 5), BLACK)) << "letterbox";
    EXPECT_TRUE(near(pixelAt(png, 10, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(png, 70, 40), {0, 0, 255, 255}));
    cairo_surface_destroy(png);

    // A node alone, in its own coordinates, whatever its placement, on transparency.
    auto node = std::make_shared<DisplayNode>();
    node->addChild(Shape::rectangle({0, 0, 10, 10}, rgb(0, 200, 0)));
    node->setPosition(500, 500);
    // The area of 20 x 10 goes into 40 x 40 at scale 2, into y 10 to 30. The green square fills
    // only the left half, so (5, 15) is green, (30, 15) is empty but inside the area, and (2, 2)
    // is in the bar. The position of 500 must play no part.
    ASSERT_TRUE(Renderer::writeNodePng(*node, {0, 0, 20, 10}, 40, 40, dir / "node.png"));
    png = cairo_image_surface_create_from_png((dir / "node.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(pixelAt(png, 2, 2).a, 0) << "transparent letterbox";
    EXPECT_TRUE(near(pixelAt(png, 5, 15), {0, 200, 0, 255}));
    EXPECT_EQ(pixelAt(png, 30, 15).a, 0) << "transparent background";
    cairo_surface_destroy(png);

    EXPECT_FALSE(Renderer::writePng(stage, 10, 10, dir / "no-such-dir" / "x.png"));
}

TEST(RendererPng, FailuresSayWhatIsWrong) {
    auto dir = std::filesystem::path(::testing::TempDir()) / "renderer_png_errors";
    std::filesystem::create_directories(dir);
    auto node = std::make_shared<DisplayNode>();
    node->addChild(Shape::rectangle({0, 0, 10, 10}, rgb(0, 200, 0)));
    struct Case {
        Rect area;
        int w, h;
        std::filesystem::path file;
        const char* says;
    };
    // The cases are an area without width, a side above the limit, a side of 0 and a directory
    // that does not exist. In the first three the file could be written, so only the check of the
    // request can refuse them.
    const Case cases[] = {
        {{0, 0, 0, 10}, 40, 40, dir / "flat.png", "nothing to draw"},
        {{0, 0, 10, 10}, 40000, 10, dir / "wide.png", "40000x10 pixels: each side must be 1 to 32767"},
        {{0, 0, 10, 10}, 10, 0, dir / "none.png", "10x0 pixels"},
        {{0, 0, 10, 10}, 10, 10, dir / "no-such-dir" / "x.png", "cannot write"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(Renderer::writeNodePng(*node, c.area, c.w, c.h, c.file, &why)) << c.says;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    Stage stage(10, 10);
    std::string why;
    EXPECT_FALSE(Renderer::writePng(stage, 10, 10, dir / "no-such-dir" / "x.png", &why));
    EXPECT_NE(why.find("no-such-dir/x.png: "), std::string::npos) << why;
    // A refused picture must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "flat.png"));
    std::filesystem::remove_all(dir);
}

TEST(RendererCache, EffectsOnAnAncestorKeepTheLeafRasters) {
    Scene scene;
    Renderer r;
    r.render(scene.stage, 200, 120);
    ColorTransform selected;
    selected.redMultiplier = selected.greenMultiplier = selected.blueMultiplier = 2;
    // A colour change on the group is applied to what its children draw, so their rasters stay
    // valid. At least the two shapes in the group are drawn from them.
    scene.group->setColorTransform(selected);
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 0);
    EXPECT_GE(r.lastStats().rastersReused, 2);
    ColorMatrix m;
    // The colour transform is still set, so this render combines the three effects, and still no
    // leaf is rasterised again.
    scene.group->setColorMatrix(m);
    scene.group->setAlpha(0.5);
    r.render(scene.stage, 200, 120);
    EXPECT_EQ(r.lastStats().rastersBuilt, 0);
}

TEST(RendererCache, HugeLeavesAreDrawnDirectly) {
    // A picture scaled far past the window is not cached as a giant raster,
    // and still draws the same as it would from a raster.
    Stage stage(40, 40);
    auto big = Shape::rectangle({0, 0, 10, 10}, rgb(0, 0, 255));
    // 10 units at scale 600 are 6000 pixels a side, for a window of 40. From -2990 the square
    // reaches 3010, so its edges are far outside the stage.
    big->setScale(600);
    big->setPosition(-2990, -2990);  // covers the stage
    stage.addChild(big);
    auto corner = Shape::rectangle({0, 0, 10, 10}, rgb(255, 0, 0));
    corner->setScale(600);
    corner->setPosition(30, 30);  // only its top-left corner shows
    corner->setAlpha(0.5);
    stage.addChild(corner);
    Renderer r;
    r.render(stage, 40, 40);
    EXPECT_EQ(r.lastStats().rastersBuilt, 0);
    EXPECT_TRUE(near(pixelAt(r.surface(), 5, 5), {0, 0, 255, 255}));
    // Half red over the opaque blue gives (128, 0, 128), and x 29 is the last column before the
    // corner begins.
    EXPECT_TRUE(near(pixelAt(r.surface(), 35, 35), {128, 0, 128, 255}));
    EXPECT_TRUE(near(pixelAt(r.surface(), 29, 35), {0, 0, 255, 255}));
    // The move uncovers one column and shifts the edge, so a direct drawing limited to the damage
    // has to match a complete one.
    corner->setX(31);
    r.render(stage, 40, 40);
    EXPECT_EQ(differsFromFreshRender(stage, r, 40, 40), 0);
}

// A paint offset moves what is drawn, and only that: x, the hit test and the
// bounds stay, and the place it left is repainted.
TEST_F(RendererTest, PaintOffsetMovesOnlyTheDrawing) {
    auto node = std::make_shared<DisplayNode>();
    node->addChild(Shape::rectangle({0, 0, 10, 10}, rgb(200, 30, 60)));
    stage.addChild(node);
    // Puts the square in its old place first, so that the next paint has something to clear away.
    paint();
    node->setPaintOffset({20, 0});
    auto s = paint();
    EXPECT_TRUE(near(pixelAt(s, 25, 5), {200, 30, 60, 255}));
    EXPECT_TRUE(near(pixelAt(s, 5, 5), WHITE)) << "the old place is repainted";
    EXPECT_EQ(node->x(), 0);
    // Picking ignores the offset: (5, 5) still finds the node, although nothing is drawn there
    // now, and (25, 5), where the square is seen, finds nothing.
    EXPECT_EQ(stage.pick({5, 5}), node.get()) << "clicks still land where the node is";
    EXPECT_EQ(stage.pick({25, 5}), nullptr);
    EXPECT_EQ(node->boundsInParent().x, 0);
}

// A render-time effect is stepped by the frames the renderer draws, and keeps
// the stage asking for frames until it is done.
TEST_F(RendererTest, FrameEffectsStepWithRenderedFrames) {
    // stepFrame returns whether it wants another frame: true for steps 1 and 2, false for step 3.
    // Its count shows how often the renderer called it.
    struct Blinker : DisplayNode {
        int steps = 0;
        bool stepFrame(double) override { return ++steps < 3; }
    };
    auto blinker = std::make_shared<Blinker>();
    stage.addChild(blinker);
    paint();
    // Adding the node caused damage, and this confirms that it is used up. Any damage seen in the
    // loop then comes from the requested frames.
    EXPECT_FALSE(stage.hasDamage());
    stage.requestFrames(blinker.get());
    stage.requestFrames(blinker.get());  // asked twice: stepped once a frame
    // The stage has to ask for a frame before each paint, and each paint adds exactly one step in
    // spite of the double request. The third step returns false, so the asking stops.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_TRUE(stage.hasDamage()) << "frame " << frame << " is wanted";
        paint();
        EXPECT_EQ(blinker->steps, frame);
    }
    EXPECT_FALSE(stage.hasDamage()) << "done: a still screen costs nothing";
}

// A translucent group's surface is only as large as what the group draws; the
// box must still hold a stretched stroke, a text's descender and nested groups.
TEST_F(RendererTest, OpacityGroupsSizedToTheirContentPaintTheSamePixels) {
    auto group = [](Drawing& d, double opacity) {
        DrawOp op;
        op.kind = DrawOp::Kind::BeginGroup;
        op.opacity = opacity;
        d.ops.push_back(op);
    };
    auto end = [](Drawing& d) {
        DrawOp op;
        op.kind = DrawOp::Kind::EndGroup;
        d.ops.push_back(op);
    };
    stage.addChild(shapeOf([&](Drawing& d) {
        group(d, 0.5);
        DrawOp line;  // a vertical line whose pen is stretched eight times sideways
        line.path = {{PathCommand::Op::MoveTo, {2.1, 5.5}}, {PathCommand::Op::LineTo, {2.1, 30.5}}};
        // The pen is stretched with the path: the line lands at x 16.8 and its width of 3 becomes
        // 24, covering about 4.8 to 28.8. A box measured with the plain width would cut most of it
        // off.
        line.transform = Matrix::scaling(8, 1);
        line.stroke = solid(rgb(200, 0, 0));
        line.strokeStyle.width = 3;
        d.ops.push_back(line);
        group(d, 0.7);
        DrawOp text;
        text.kind = DrawOp::Kind::Text;
        // The g hangs below its baseline at y 36, so a box that ended at the baseline would lose
        // its tail.
        text.text.text = "Wg";
        text.text.fontSize = 14;
        text.text.x = 2;
        text.text.y = 36;
        text.fill = solid(rgb(0, 0, 200));
        d.ops.push_back(text);
        end(d);
        end(d);
    }));
    // The tuning is shared by the whole program, so it is saved here and put back at the end;
    // otherwise later tests would run with this one's setting.
    RenderTuning keep = renderTuning();
    renderTuning().contentSizedGroups = false;
    cairo_surface_t* whole = paint();
    renderTuning().contentSizedGroups = true;
    // The fixture's surface was painted with groups of full size, and the fresh renderer now
    // paints with groups cut to their content. A tolerance of 0 demands the very same pixels.
    EXPECT_EQ(differsFromFreshRender(stage, renderer, 40, 40, 0), 0);
    // Half of 200 plus half of white is about 227, and half of 0 plus half of white about 127.
    // This guards against both ways agreeing on a missing stroke.
    EXPECT_TRUE(near(pixelAt(whole, 19, 20), {227, 127, 127, 255}, 3));
    renderTuning() = keep;
}

// A backdrop drawn far wider than the room that clips it is rasterised only
// where the room shows it: the pixels are those of the whole picture, the
// raster is the room's size, and moving the picture under the clip (its
// window changes) never shows a stale or cut-off raster.
TEST(RendererCache, ALeafReachingPastItsClipIsRasterisedWithinIt) {
    // Makes a new shape and drawing on each call, so the two rooms do not share rasters.
    auto wide = [] {
        return shapeOf([](Drawing& d) {
            DrawOp op;
            op.path = rectPath(-300, -100, 1000, 400);
            op.fill.kind = Paint::Kind::Linear;
            op.fill.x1 = -300;
            op.fill.x2 = 700;
            op.fill.y2 = 40;
            op.fill.stops = {{0, rgb(200, 30, 30)}, {0.5, rgb(30, 200, 90)}, {1, rgb(20, 40, 220)}};
            d.ops.push_back(op);
            DrawOp ring;
            ring.path = {{PathCommand::Op::MoveTo, {90, 10}}, {PathCommand::Op::LineTo, {130, 70}},
                         {PathCommand::Op::LineTo, {60, 60}}, {PathCommand::Op::Close, {}}};
            ring.stroke = solid(rgb(250, 250, 250));
            ring.strokeStyle.width = 3;
            d.ops.push_back(ring);
        });
    };
    // The rooms differ only in the clip. At 400 x 200 the scale is 2, so the clip of 160 x 100
    // units is 320 x 200 pixels and the picture of 1000 x 400 is 2000 x 800.
    struct Room {
        Stage stage{200, 100};
        std::shared_ptr<DisplayNode> area = std::make_shared<DisplayNode>();
        std::shared_ptr<Shape> backdrop;
        Room(std::shared_ptr<Shape> s, bool clipped) : backdrop(std::move(s)) {
            stage.setScaleMode("showAll");
            if (clipped) area->setClipRect(Rect{0, 0, 160, 100});
            area->addChild(backdrop);
            stage.addChild(area);
        }
    };
    Room clipped(wide(), true), whole(wide(), false);
    Renderer r, unclipped;
    // The picture moves left, then right past its start, then back. Each move brings another part
    // of it under the clip, and the last one returns to a window seen before, where an outdated
    // raster would show.
    for (double x : {0.0, -7.0, 13.0, 0.0}) {
        SCOPED_TRACE(x);
        clipped.backdrop->setPosition(x, 2);
        whole.backdrop->setPosition(x, 2);
        r.render(clipped.stage, 400, 200);
        unclipped.render(whole.stage, 400, 200);
        // The limit allows one spare pixel on each side: 322 * 202 * 4 is 260176 bytes, against
        // 6400000 for the whole picture.
        EXPECT_LE(rasterUse(clipped.stage).bytes, std::size_t(322 * 202 * 4))
            << "one raster of the room's 320 x 200 pixels, not the picture's 2000 x 800";
        long differing = 0;
        // Only the 320 columns inside the clip are compared, since to the right of it the
        // unclipped room goes on showing the picture.
        for (int y = 0; y < 200; ++y)
            for (int px = 0; px < 320; ++px) {
                Px a = pixelAt(r.surface(), px, y), b = pixelAt(unclipped.surface(), px, y);
                differing += !near(a, b, 1);
            }
        // (pixman steps a gradient from the raster's edge: a level of difference is its rounding)
        EXPECT_EQ(differing, 0) << "inside the clip, the pixels of the picture drawn whole";
        // The fresh renderer has the same clip and so builds the same kind of raster. The gradient
        // rounds alike in both, and no difference at all is allowed here.
        EXPECT_EQ(differsFromFreshRender(clipped.stage, r, 400, 200, 0), 0);
    }
}
