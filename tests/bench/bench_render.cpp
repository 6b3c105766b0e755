// Renderer benchmarks on a busy room at 1600 x 810 (the 800 x 405 stage at scale 2).
//
// The scene is built in code to match a busy room scene: a gradient backdrop,
// about 20 named containers of 10-20 shapes each (strokes, gradients, curves,
// a few text runs), two clips with frames, an inventory strip with a selected
// (brightened) item and a greyed one. When the busy SVG scene and the art
// library land, BM_BuildScene should load tests/data/art/bench/busy/scenes/SceneBusy.svg.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "runtime/Clip.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

using namespace runtime;

namespace {

// Exactly twice the stage in both directions, so "showAll" leaves no bars at the edges.
constexpr int WIDTH = 1600, HEIGHT = 810;

Path rectPath(double x, double y, double w, double h) {
    return {{PathCommand::Op::MoveTo, {x, y}},
            {PathCommand::Op::LineTo, {x + w, y}},
            {PathCommand::Op::LineTo, {x + w, y + h}},
            {PathCommand::Op::LineTo, {x, y + h}},
            {PathCommand::Op::Close, {}}};
}

// Seven anchors lie on the circle, and the two control points of each curve share the angles of
// its ends but sit at 0.875 to 1.5 times the radius (0.7 to 1.2, times 1.25), which makes the
// outline uneven. In the last step i % n is 0, so the curve ends on the first anchor.
Path blobPath(double cx, double cy, double r, std::mt19937& rng) {
    std::uniform_real_distribution<double> wob(0.7, 1.2);
    Path p;
    const int n = 7;
    auto pt = [&](int i, double k) {
        double a = 2 * M_PI * i / n;
        return Point{cx + std::cos(a) * r * k, cy + std::sin(a) * r * k};
    };
    Point first = pt(0, 1);
    p.push_back({PathCommand::Op::MoveTo, {first.x, first.y}});
    for (int i = 1; i <= n; ++i) {
        Point c1 = pt(i - 1, wob(rng) * 1.25), c2 = pt(i, wob(rng) * 1.25), e = pt(i % n, 1);
        p.push_back({PathCommand::Op::CurveTo, {c1.x, c1.y, c2.x, c2.y, e.x, e.y}});
    }
    p.push_back({PathCommand::Op::Close, {}});
    return p;
}

// Braces evaluate their elements left to right, so the three draws come in a fixed order; the
// colour is always opaque.
Color randomColor(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.1, 0.9);
    return {u(rng), u(rng), u(rng), 1};
}

// Fills in the geometry of both kinds, and `kind` picks the one that applies. For x = y = 0 and
// size 60, the linear axis runs from (0, 0) to (60, 60), and the circle has its centre and focus
// at (30, 30) with radius 30.
Paint gradient(std::mt19937& rng, bool radial, double x, double y, double size) {
    Paint p;
    p.kind = radial ? Paint::Kind::Radial : Paint::Kind::Linear;
    p.x1 = x;
    p.y1 = y;
    p.x2 = x + size;
    p.y2 = y + size;
    p.cx = p.fx = x + size / 2;
    p.cy = p.fy = y + size / 2;
    p.r = size / 2;
    p.stops = {{0, randomColor(rng)}, {0.6, randomColor(rng)}, {1, randomColor(rng)}};
    return p;
}

// One picture of a few ops, as the art loader makes for a drawn object.
std::shared_ptr<Shape> randomPicture(std::mt19937& rng, double size) {
    auto d = std::make_shared<Drawing>();
    std::uniform_int_distribution<int> kind(0, 5);
    // Gives 2, 3 or 4 ops, each equally likely, since 0 to 5 modulo 3 hits every remainder twice.
    int ops = 2 + kind(rng) % 3;
    for (int i = 0; i < ops; ++i) {
        DrawOp op;
        // Later ops shrink so that earlier ones stay visible around them: a size of 40 gives 40,
        // 32, 24 and 16.
        double s = size * (1.0 - 0.2 * i);
        // Of six equally likely values, two give an outlined rectangle, two a radial blob, one a
        // stroked linear blob and one a text.
        switch (kind(rng)) {
            case 0:
            case 1:
                op.path = rectPath(i * 2, i * 2, s, s * 0.7);
                op.fill.kind = Paint::Kind::Solid;
                op.fill.color = randomColor(rng);
                op.stroke.kind = Paint::Kind::Solid;
                op.stroke.color = {0.1, 0.08, 0.05, 1};
                op.strokeStyle.width = 1.5;
                break;
            case 2:
            case 3:
                op.path = blobPath(s / 2, s / 2, s / 2, rng);
                op.fill = gradient(rng, true, 0, 0, s);
                break;
            case 4:
                op.path = blobPath(s / 2, s / 2, s / 3, rng);
                op.fill = gradient(rng, false, 0, 0, s);
                op.stroke.kind = Paint::Kind::Solid;
                op.stroke.color = randomColor(rng);
                op.strokeStyle.width = 2;
                op.strokeStyle.join = StrokeStyle::Join::Round;
                break;
            default:
                op.kind = DrawOp::Kind::Text;
                op.text.text = "IV 1847";
                op.text.fontSize = 9;
                op.text.y = s / 2;
                op.fill.kind = Paint::Kind::Solid;
                op.fill.color = {0.1, 0.1, 0.1, 1};
                break;
        }
        d->ops.push_back(std::move(op));
    }
    // Comes after the last op is added, so that the bounds take in all of them.
    d->computeBounds();
    return std::make_shared<Shape>(d);
}

// A stage filled with the busy room, plus handles to the nodes the benchmarks change. The
// generator has a fixed seed, so in one build every instance holds the same scene. `shapes` counts
// the Shape nodes made: 1 backdrop, 290 in objects, 24 in clip frames and 13 in the inventory, 328
// in all. The label is not counted.
struct BusyScene {
    Stage stage;
    std::shared_ptr<DisplayNode> smallChild;
    std::shared_ptr<Clip> clip;
    int shapes = 0;

    BusyScene() {
        // A stage starts as "noScale"; without this the scene would not be scaled up to the
        // window.
        stage.setScaleMode("showAll");
        std::mt19937 rng(7);
        auto backdrop = std::make_shared<Drawing>();
        DrawOp wall;
        // The room is 690 wide, which leaves 110 of the stage's 800 for the inventory strip.
        wall.path = rectPath(0, 0, 690, 405);
        wall.fill = gradient(rng, false, 0, 0, 690);
        backdrop->ops.push_back(wall);
        DrawOp floor;
        floor.path = rectPath(0, 300, 690, 105);
        floor.fill = gradient(rng, false, 0, 300, 300);
        backdrop->ops.push_back(floor);
        backdrop->computeBounds();
        auto scene = std::make_shared<DisplayNode>();
        scene->addChild(std::make_shared<Shape>(backdrop));
        ++shapes;
        std::uniform_real_distribution<double> px(0, 640), py(0, 360), sz(12, 60), rot(-30, 30);
        for (int g = 0; g < 20; ++g) {
            auto obj = std::make_shared<DisplayNode>();
            obj->setName("object" + std::to_string(g));
            obj->setPosition(px(rng), py(rng));
            // Runs from 10 to 19 twice over the 20 objects, which makes 290 shapes.
            int n = 10 + g % 10;
            for (int i = 0; i < n; ++i) {
                auto s = randomPicture(rng, sz(rng) * 0.6);
                // The remainders scatter the shapes over a 50 x 40 area so that they overlap: i =
                // 4 lands at (52 mod 50, 28) = (2, 28).
                s->setPosition(std::fmod(i * 13.0, 50), std::fmod(i * 7.0, 40));
                if (i % 4 == 0) s->setRotation(rot(rng));
                obj->addChild(s);
                ++shapes;
            }
            scene->addChild(obj);
            // Object 3 has 13 shapes, so index 2 exists; it is not one of the rotated ones, which
            // are 0, 4, 8 and 12.
            if (g == 3) smallChild = obj->childAt(2);
        }
        // Two clips of three frames each, like a drawer and a lamp.
        for (int c = 0; c < 2; ++c) {
            auto cl = std::make_shared<Clip>();
            for (int f = 0; f < 3; ++f) {
                Clip::Frame frame;
                for (int i = 0; i < 4; ++i) {
                    frame.content.push_back(randomPicture(rng, 30));
                    ++shapes;
                }
                cl->addFrame(std::move(frame));
            }
            cl->setPosition(200 + c * 250, 250);
            scene->addChild(cl);
            if (c == 0) clip = cl;
        }
        stage.addChild(scene);

        // The inventory strip: slots with items, one selected, one greyed.
        auto inventory = std::make_shared<DisplayNode>();
        inventory->setX(690);
        inventory->addChild(Shape::rectangle({0, 0, 110, 405}, {0.25, 0.18, 0.12, 1}));
        ++shapes;
        for (int i = 0; i < 6; ++i) {
            auto slot = std::make_shared<DisplayNode>();
            // Slots are 60 high at a pitch of 65, so the sixth spans 335 to 395 and still fits the
            // strip's 405.
            slot->setPosition(15, 10 + i * 65);
            slot->addChild(Shape::rectangle({0, 0, 80, 60}, {0.4, 0.3, 0.2, 1}));
            auto item = std::make_shared<DisplayNode>();
            item->addChild(randomPicture(rng, 45));
            item->setPosition(15, 8);
            slot->addChild(item);
            shapes += 2;
            if (i == 1) {
                ColorTransform bright;
                bright.redMultiplier = bright.greenMultiplier = bright.blueMultiplier = 2;
                item->setColorTransform(bright);
            }
            if (i == 4) {
                ColorMatrix grey;
                // The three colour rows are equal, so red, green and blue come out the same; pure
                // red gives 0.3 in each. The weights add up to 1, which keeps white white, and the
                // last row leaves alpha alone.
                grey.m = {0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0.3, 0.6, 0.1, 0, 0, 0, 0, 0, 1, 0};
                item->setColorMatrix(grey);
            }
            inventory->addChild(slot);
        }
        auto label = std::make_shared<TextField>();
        label->setBox({5, 385, 100, 18});
        label->setText("Level 12");
        inventory->addChild(label);
        stage.addChild(inventory);
    }
};

// Rasters are cached on the nodes themselves, so a new Renderer alone would not make a render
// cold; the whole subtree has to be cleared.
void forgetRasters(DisplayNode& n) {
    n.renderCache().reset();
    for (auto& c : n.children()) forgetRasters(*c);
}

// The scene is a local of the loop body, so its destruction is timed along with its construction.
void BM_BuildScene(benchmark::State& state) {
    int shapes = 0;
    for (auto _ : state) {
        BusyScene scene;
        shapes = scene.shapes;
        benchmark::DoNotOptimize(scene.stage.numChildren());
    }
    state.counters["shapes"] = shapes;
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// Each iteration starts with no cached rasters, a new Renderer and the whole stage damaged, all
// prepared while the clock is paused. The stats are copied out because the Renderer ends with the
// iteration.
void BM_ColdFullRender(benchmark::State& state) {
    BusyScene scene;
    Renderer::Stats stats;
    for (auto _ : state) {
        state.PauseTiming();
        forgetRasters(scene.stage);
        Renderer r;
        scene.stage.damageAll();
        state.ResumeTiming();
        r.render(scene.stage, WIDTH, HEIGHT);
        stats = r.lastStats();
    }
    state.counters["built"] = stats.rastersBuilt;
}
BENCHMARK(BM_ColdFullRender)->Unit(benchmark::kMillisecond);

// The render before the loop fills the caches, so the loop times compositing from them. The
// counters describe the last iteration only; `built` would reveal rasters still being made anew.
void BM_CachedFullRedraw(benchmark::State& state) {
    BusyScene scene;
    Renderer r;
    r.render(scene.stage, WIDTH, HEIGHT);
    for (auto _ : state) {
        r.invalidate();
        r.render(scene.stage, WIDTH, HEIGHT);
    }
    state.counters["built"] = r.lastStats().rastersBuilt;
    state.counters["reused"] = r.lastStats().rastersReused;
}
BENCHMARK(BM_CachedFullRedraw)->Unit(benchmark::kMillisecond);

// Hiding and showing alternate, so the time is an average of both. `pixels` comes from the last
// iteration and shows how far the repaint reached.
void BM_ToggleSmallChild(benchmark::State& state) {
    BusyScene scene;
    Renderer r;
    r.render(scene.stage, WIDTH, HEIGHT);
    bool shown = true;
    long pixels = 0;
    for (auto _ : state) {
        shown = !shown;
        scene.smallChild->setVisible(shown);
        r.render(scene.stage, WIDTH, HEIGHT);
        pixels = r.lastStats().pixelsPainted;
    }
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_ToggleSmallChild)->Unit(benchmark::kMicrosecond);

// Switches one clip between frames 2 and 1, with the rest of the scene unchanged. Both counters
// hold the last iteration's values.
void BM_ClipFrameChange(benchmark::State& state) {
    BusyScene scene;
    Renderer r;
    r.render(scene.stage, WIDTH, HEIGHT);
    scene.clip->gotoAndStop(2);
    r.render(scene.stage, WIDTH, HEIGHT);  // the first visit of a frame rasterises it once
    int frame = 1;
    long pixels = 0;
    for (auto _ : state) {
        frame = frame == 1 ? 2 : 1;
        scene.clip->gotoAndStop(frame);
        r.render(scene.stage, WIDTH, HEIGHT);
        pixels = r.lastStats().pixelsPainted;
    }
    state.counters["pixels"] = double(pixels);
    state.counters["built"] = r.lastStats().rastersBuilt;
}
BENCHMARK(BM_ClipFrameChange)->Unit(benchmark::kMicrosecond);

// Nothing changes after the first render, so this times how quickly render finds that there is
// nothing to do.
void BM_IdleRender(benchmark::State& state) {
    BusyScene scene;
    Renderer r;
    r.render(scene.stage, WIDTH, HEIGHT);
    for (auto _ : state) benchmark::DoNotOptimize(r.render(scene.stage, WIDTH, HEIGHT));
}
BENCHMARK(BM_IdleRender)->Unit(benchmark::kMicrosecond);

// The points are drawn before the loop, so generating them is not timed, and the fixed seed
// repeats the same ones in every run. They cover the whole stage, inventory included, and the
// index wraps after 256. No render is needed, as pick works on the tree itself.
void BM_HitTest(benchmark::State& state) {
    BusyScene scene;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(0, 800), y(0, 405);
    std::vector<Point> points(256);
    for (auto& p : points) p = {x(rng), y(rng)};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.stage.pick(points[i++ % points.size()]));
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
