// Rasters made in the background for the hidden scenes of a room: ready when a
// scene is shown, and never wrong or leaked when the player is faster than the
// workers (a scene left, a window resized, a room freed while they run).
// Each case holds the pool's one worker on a gate, so the work is surely in
// flight when the case acts, then lets it go.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/BackgroundRasters.h"
#include "runtime/RasterCache.h"
#include "runtime/RasterPool.h"
#include "runtime/Renderer.h"
#include "runtime/RenderTuning.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

using namespace runtime;

namespace {

constexpr int W = 400, H = 200;

// A room: two scenes of a few big gradient pictures, only the first shown.
struct Room {
    Stage stage{400, 200};
    std::shared_ptr<DisplayNode> room = std::make_shared<DisplayNode>();
    std::shared_ptr<DisplayNode> scenes[2];
    Room() {
        stage.setScaleMode("showAll");
        for (int s = 0; s < 2; ++s) {
            scenes[s] = std::make_shared<DisplayNode>();
            for (int i = 0; i < 3; ++i) {
                auto d = std::make_shared<Drawing>();
                DrawOp op;
                op.path = {{PathCommand::Op::MoveTo, {0, 0}},
                           {PathCommand::Op::LineTo, {400, 30}},
                           {PathCommand::Op::LineTo, {380, 200}},
                           {PathCommand::Op::LineTo, {10, 190}},
                           {PathCommand::Op::Close, {}}};
                op.fill.kind = Paint::Kind::Radial;
                op.fill.cx = op.fill.fx = 200 + 40 * i;
                op.fill.cy = op.fill.fy = 100;
                op.fill.r = 150 + 30 * s;
                op.fill.stops = {{0, {1, 0.5, 0.2 * i, 1}}, {1, {0.1 * s, 0.2, 0.6, 0.8}}};
                d->ops.push_back(op);
                d->computeBounds();
                auto shape = std::make_shared<Shape>(d);
                shape->setPosition(3 * i + 0.25 * s, 2 * i);
                scenes[s]->addChild(shape);
            }
            scenes[s]->setVisible(s == 0);
            room->addChild(scenes[s]);
        }
        stage.addChild(room);
    }
    void show(int s) {
        scenes[1 - s]->setVisible(false);
        scenes[s]->setVisible(true);
    }
};

// A zoom view's kind of content: a picture with lettering, and a text field.
std::shared_ptr<DisplayNode> letteredScene() {
    auto scene = std::make_shared<DisplayNode>();
    auto d = std::make_shared<Drawing>();
    DrawOp text;
    text.kind = DrawOp::Kind::Text;
    text.text.text = "Set the wards thus";
    text.text.fontFamily = "DejaVu Serif";
    text.text.fontSize = 21;
    text.text.italic = true;
    text.text.x = 12;
    text.text.y = 60;
    text.fill.kind = Paint::Kind::Solid;
    text.fill.color = {0.3, 0.15, 0.05, 1};
    d->ops.push_back(text);
    d->computeBounds();
    scene->addChild(std::make_shared<Shape>(d));
    auto field = std::make_shared<TextField>();
    TextField::Format f;
    f.fontSize = 18;
    f.bold = true;
    field->setFormat(f);
    field->setBox({20, 100, 300, 60});
    field->setText("2591");
    scene->addChild(field);
    return scene;
}

// Holds the pool's worker until opened, so background work queues behind it.
// Going out of scope opens it and waits until the worker has left it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false, passed = false;
    Gate() {
        RasterPool::shared().post([this] {
            std::unique_lock lock(m);
            cv.wait(lock, [this] { return open; });
            passed = true;
            cv.notify_all();
        });
    }
    ~Gate() {
        release();
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return passed; });
    }
    void release() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

void waitForPool() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (RasterPool::shared().backgroundPending() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(RasterPool::shared().backgroundPending(), 0u);
}

// The stage as a renderer that never saw it paints it.
long differsFromFresh(Stage& stage, Renderer& used) {
    Renderer fresh;
    stage.damageAll();
    fresh.render(stage, W, H);
    cairo_surface_t* a = used.surface();
    cairo_surface_t* b = fresh.surface();
    long n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            n += reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a))[x] !=
                 reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b))[x];
    return n;
}

class BackgroundRastersTest : public ::testing::Test {
protected:
    RenderTuning keep = renderTuning();
    void SetUp() override { renderTuning().rasterWorkers = 1; }
    void TearDown() override {
        waitForPool();
        renderTuning() = keep;
    }
};

}  // namespace

// Also for a room that clips its scenes, whose pictures reach past the clip
// and are rasterised only within it: the background makes the frame's rasters.
TEST_F(BackgroundRastersTest, AHiddenSceneIsReadyWhenShown) {
    for (bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "the room clips its scenes" : "no clip");
        Room r;
        if (clipped) r.room->setClipRect(Rect{10, 5, 300, 150});
        Renderer renderer;
        {
            Gate gate;  // the work is counted before the worker can finish any of it
            renderer.render(r.stage, W, H);
            EXPECT_EQ(renderer.lastStats().rastersBuilt, 3);
            EXPECT_EQ(renderer.backgroundRasters(), 3u) << "the other scene's three pictures";
            gate.release();
        }
        waitForPool();
        r.show(1);
        renderer.render(r.stage, W, H);
        EXPECT_EQ(renderer.lastStats().rastersBuilt, 0) << "every raster was made in the background";
        EXPECT_EQ(renderer.lastStats().rastersReused, 3);
        EXPECT_EQ(differsFromFresh(r.stage, renderer), 0);
    }
}

TEST_F(BackgroundRastersTest, ASceneShownBeforeItsRastersAreDoneIsDrawnByTheFrame) {
    Room r;
    Renderer renderer;
    Gate gate;
    renderer.render(r.stage, W, H);
    EXPECT_EQ(renderer.backgroundRasters(), 3u);
    r.show(1);  // the player clicks before the workers start
    renderer.render(r.stage, W, H);
    EXPECT_EQ(renderer.lastStats().rastersBuilt, 3) << "the frame does not wait for the background";
    EXPECT_EQ(renderer.backgroundRasters(), 0u) << "the shown scene's work is cancelled; the one left has its rasters";
    gate.release();
    waitForPool();
    EXPECT_EQ(differsFromFresh(r.stage, renderer), 0);
    r.show(0);
    renderer.render(r.stage, W, H);
    EXPECT_EQ(renderer.lastStats().rastersBuilt, 0);
    EXPECT_EQ(differsFromFresh(r.stage, renderer), 0);
}

TEST_F(BackgroundRastersTest, AResizeWhileWorkersRunKeepsOnlyTheNewSizesRasters) {
    Room r;
    Renderer renderer;
    {
        Gate gate;
        renderer.render(r.stage, W / 2, H / 2);
        renderer.render(r.stage, W, H);  // the window grows while the small rasters wait
        gate.release();
    }
    waitForPool();
    renderer.render(r.stage, W, H);  // hands the finished rasters over
    RasterUse hidden = rasterUse(*r.scenes[1]);
    EXPECT_EQ(hidden.rasters, 3u) << "one raster per picture, of the new size only";
    r.show(1);
    renderer.render(r.stage, W, H);
    EXPECT_EQ(renderer.lastStats().rastersBuilt, 0);
    EXPECT_EQ(differsFromFresh(r.stage, renderer), 0);
    EXPECT_EQ(rasterUse(*r.scenes[1]).bytes, hidden.bytes);
}

TEST_F(BackgroundRastersTest, ARoomFreedWhileItsRastersAreMadeLeavesNothing) {
    long before = DisplayNode::liveCount();
    Renderer renderer;
    {
        Room r;
        Gate gate;
        renderer.render(r.stage, W, H);
        EXPECT_EQ(r.scenes[1]->pendingWork(), 3u) << "the work is owned by the hidden scene";
        r.stage.removeChild(r.room.get());
        r.room.reset();
        r.scenes[0].reset();
        r.scenes[1].reset();
        EXPECT_EQ(renderer.backgroundRasters(), 0u) << "freeing the scene cancelled its work";
        gate.release();
        waitForPool();
        renderer.render(r.stage, W, H);
    }
    EXPECT_EQ(DisplayNode::liveCount(), before) << "the renderer holds no node of the freed room";
}

TEST_F(BackgroundRastersTest, HiddenPartsStayWithinTheirMemoryBudget) {
    Room r;
    Renderer renderer;
    {
        Gate gate;  // the work is counted before the worker can finish any of it
        renderer.render(r.stage, 6 * W, 6 * H);  // each picture's raster is 11.5 MB at this size
        EXPECT_EQ(renderer.backgroundRasters(), 2u) << "the third would pass the budget";
        gate.release();
    }
    waitForPool();
    renderer.render(r.stage, 6 * W, 6 * H);
    EXPECT_LE(rasterUse(*r.scenes[1]).bytes, BackgroundRasters::BUDGET_BYTES);
    EXPECT_EQ(rasterUse(*r.scenes[1]).rasters, 2u);
}

// Lettering is drawn by the worker's own pango as the frame would draw it; a
// text changed while its raster is made is not shown from the old raster.
TEST_F(BackgroundRastersTest, TextInAHiddenSceneIsReadyWhenShownAndFollowsItsChanges) {
    for (bool changedInFlight : {false, true}) {
        SCOPED_TRACE(changedInFlight ? "the field's text changes while the worker holds it" : "unchanged");
        Room r;
        auto lettered = letteredScene();
        lettered->setVisible(false);
        r.room->addChild(lettered);
        auto field = std::static_pointer_cast<TextField>(lettered->childAt(1));
        Renderer renderer;
        {
            Gate gate;
            renderer.render(r.stage, W, H);
            EXPECT_EQ(renderer.backgroundRasters(), 5u) << "the other scene's pictures, the lettering and the field";
            if (changedInFlight) field->setText("7734");
            gate.release();
        }
        waitForPool();
        renderer.render(r.stage, W, H);  // hands the finished rasters over
        r.scenes[0]->setVisible(false);
        lettered->setVisible(true);
        renderer.render(r.stage, W, H);
        EXPECT_EQ(renderer.lastStats().rastersBuilt, changedInFlight ? 1 : 0) << "only the changed field is drawn anew";
        EXPECT_EQ(differsFromFresh(r.stage, renderer), 0);
    }
}
