// Benchmarks on real art at 1600 x 810 (the 800 x 405 stage at scale 2):
// the busy benchmark scene loaded from its SVG file, and the rooms built
// from their art as the level flow builds them.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/CreateRoom.h"
#include "art/ArtLibrary.h"
#include "art/SoundLibrary.h"
#include "context/GameContext.h"
#include "escapes/Inventory.h"
#include "escapes/Room.h"
#include "platform/Services.h"
#include "platform/audio/HeadlessAudio.h"
#include "runtime/Clip.h"
#include "runtime/Renderer.h"
#if __has_include("runtime/RasterPool.h")
#include "runtime/RasterPool.h"
#define GLIM_BACKGROUND_RASTERS 1
#endif
#include "runtime/Stage.h"

using namespace runtime;

namespace {

constexpr int WIDTH = 1600, HEIGHT = 810;
const char* BUSY_FILE = GLIM_TEST_DATA "/art/bench/busy/scenes/SceneBusy.svg";

// The rooms whose building and main scene are measured.
void benchedRooms(benchmark::internal::Benchmark* b) {
    for (int level : {1, 2, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}) b->Arg(level);
}

// The platform a room needs: a game run (rooms start their sounds and timers
// through it), a clock, deterministic sound, the game's assets.
struct Platform {
    platform::TimerQueue timers;
    platform::MainThreadQueue mainThread;
    platform::HeadlessAudio audio{timers};
    game::GameContext context;  // freed first: its work leaves the clock before the clock goes
    Platform() {
        auto& s = platform::services();
        s.timers = &timers;
        s.mainThread = &mainThread;
        s.audio = &audio;
        s.installDir = GLIM_ASSET_DIR;
        s.log = [](const std::string&) {};
        art::SoundLibrary::setRenderSamples(false);
    }
    ~Platform() { platform::services() = platform::Services{}; }
};

// Every room, for the cold render of each main scene.
void everyRoom(benchmark::internal::Benchmark* b) {
    for (int level = 1; level <= 18; ++level) b->Arg(level);
}

// Lets the renderer's background work finish, as it does while the player looks.
void settleBackground() {
#ifdef GLIM_BACKGROUND_RASTERS
    while (runtime::RasterPool::shared().backgroundPending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
}

void forgetRasters(DisplayNode& n) {
    n.renderCache().reset();
    for (auto& c : n.children()) forgetRasters(*c);
}

// --- the busy scene from its file --------------------------------------------

void BM_BusyParseAndBuild(benchmark::State& state) {
    for (auto _ : state) {
        art::ArtLibrary::clearCache();
        benchmark::DoNotOptimize(art::ArtLibrary::loadFile(BUSY_FILE));
    }
}
BENCHMARK(BM_BusyParseAndBuild)->Unit(benchmark::kMillisecond);

void BM_BusyBuildFromParsedArt(benchmark::State& state) {
    art::ArtLibrary::loadFile(BUSY_FILE);
    for (auto _ : state) benchmark::DoNotOptimize(art::ArtLibrary::loadFile(BUSY_FILE));
}
BENCHMARK(BM_BusyBuildFromParsedArt)->Unit(benchmark::kMillisecond);

struct BusyStage {
    Stage stage;
    DisplayNode::Ref scene = art::ArtLibrary::loadFile(BUSY_FILE);
    BusyStage() {
        stage.setScaleMode("showAll");
        stage.addChild(scene);
    }
};

void BM_BusyColdRender(benchmark::State& state) {
    BusyStage b;
    for (auto _ : state) {
        state.PauseTiming();
        forgetRasters(b.stage);
        Renderer r;
        state.ResumeTiming();
        r.render(b.stage, WIDTH, HEIGHT);
    }
}
BENCHMARK(BM_BusyColdRender)->Unit(benchmark::kMillisecond);

void BM_BusyCachedFullRedraw(benchmark::State& state) {
    BusyStage b;
    Renderer r;
    r.render(b.stage, WIDTH, HEIGHT);
    for (auto _ : state) {
        r.invalidate();
        r.render(b.stage, WIDTH, HEIGHT);
    }
    state.counters["rebuilt"] = r.lastStats().rastersBuilt;
}
BENCHMARK(BM_BusyCachedFullRedraw)->Unit(benchmark::kMillisecond);

void BM_BusyLampSwitched(benchmark::State& state) {
    BusyStage b;
    auto lamp = std::dynamic_pointer_cast<Clip>(b.scene->childByName("lamp"));
    Renderer r;
    r.render(b.stage, WIDTH, HEIGHT);
    lamp->gotoAndStop("on");
    r.render(b.stage, WIDTH, HEIGHT);  // each frame is rasterised once, on its first visit
    bool on = true;
    long pixels = 0;
    for (auto _ : state) {
        on = !on;
        lamp->gotoAndStop(on ? "on" : "off");
        r.render(b.stage, WIDTH, HEIGHT);
        pixels = r.lastStats().pixelsPainted;
    }
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_BusyLampSwitched)->Unit(benchmark::kMicrosecond);

void BM_BusyHitTest(benchmark::State& state) {
    BusyStage b;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(0, 800), y(0, 405);
    std::vector<Point> points(256);
    for (auto& p : points) p = {x(rng), y(rng)};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(b.stage.pick(points[i++ % points.size()]));
}
BENCHMARK(BM_BusyHitTest)->Unit(benchmark::kMicrosecond);

// --- rooms ---------------------------------------------------------------------

void BM_RoomBuild(benchmark::State& state) {
    Platform p;
    int level = static_cast<int>(state.range(0));
    CreateRoom::byNumber(level);  // art parsed once, as after the first visit
    for (auto _ : state) benchmark::DoNotOptimize(CreateRoom::byNumber(level));
}
BENCHMARK(BM_RoomBuild)->Apply(benchedRooms)->Unit(benchmark::kMillisecond);

void BM_RoomBuildColdArt(benchmark::State& state) {
    Platform p;
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        art::ArtLibrary::clearCache();
        benchmark::DoNotOptimize(CreateRoom::byNumber(level));
    }
}
BENCHMARK(BM_RoomBuildColdArt)->Apply(benchedRooms)->Unit(benchmark::kMillisecond);

struct RoomStage {
    Platform platform;
    Stage stage;
    std::shared_ptr<escapes::Room> room;
    explicit RoomStage(int level) : room(CreateRoom::byNumber(level)) {
        stage.setScaleMode("showAll");
        stage.addChild(room);
    }
};

void BM_RoomMainSceneColdRender(benchmark::State& state) {
    RoomStage rs(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        forgetRasters(rs.stage);
        Renderer r;
        state.ResumeTiming();
        r.render(rs.stage, WIDTH, HEIGHT);
    }
}
BENCHMARK(BM_RoomMainSceneColdRender)->Apply(everyRoom)->Unit(benchmark::kMillisecond);

void BM_RoomMainSceneCachedRedraw(benchmark::State& state) {
    RoomStage rs(static_cast<int>(state.range(0)));
    Renderer r;
    r.render(rs.stage, WIDTH, HEIGHT);
    for (auto _ : state) {
        r.invalidate();
        r.render(rs.stage, WIDTH, HEIGHT);
    }
}
BENCHMARK(BM_RoomMainSceneCachedRedraw)->Apply(benchedRooms)->Unit(benchmark::kMillisecond);

// Taking an item: its spot hides in the scene and the item appears in the strip.
void BM_RoomTakeItemRedraw(benchmark::State& state) {
    RoomStage rs(1);
    Renderer r;
    long pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rs.stage.removeChild(rs.room.get());
        rs.room = CreateRoom::byNumber(1);
        rs.stage.addChild(rs.room);
        // Room 1: into the rocks, where the rock lies ready to take.
        Rect rocks = rs.room->activeScene()->childByName("rocks")->drawnStageBounds();
        rs.stage.clickAt({rocks.x + rocks.w / 2, rocks.y + rocks.h / 2});
        r.render(rs.stage, WIDTH, HEIGHT);
        auto scene = rs.room->activeScene();
        auto rock = scene->childByName("rocks");
        Rect b = rock->drawnStageBounds();
        state.ResumeTiming();
        rs.stage.clickAt({b.x + b.w / 2, b.y + b.h / 2});
        r.render(rs.stage, WIDTH, HEIGHT);
        pixels = r.lastStats().pixelsPainted;
        if (rs.room->inventory().items().size() != 1) {
            state.SkipWithError("the click did not take the rock");
            break;
        }
    }
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_RoomTakeItemRedraw)->Unit(benchmark::kMillisecond);

// The frame after a click into room 1's rocks, once the player has looked at
// the main scene long enough for the background work to finish.
void BM_RoomEnterScene(benchmark::State& state) {
    long built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RoomStage rs(1);
        Renderer r;
        r.render(rs.stage, WIDTH, HEIGHT);
        settleBackground();
        r.render(rs.stage, WIDTH, HEIGHT);
        Rect rocks = rs.room->activeScene()->childByName("rocks")->drawnStageBounds();
        rs.stage.clickAt({rocks.x + rocks.w / 2, rocks.y + rocks.h / 2});
        state.ResumeTiming();
        r.render(rs.stage, WIDTH, HEIGHT);
        built = r.lastStats().rastersBuilt;
        state.PauseTiming();
        settleBackground();
        state.ResumeTiming();
    }
    state.counters["built"] = double(built);
}
BENCHMARK(BM_RoomEnterScene)->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak resident memory of the process after visiting five rooms in a row, each
// drawn at 1600 x 810 and left to its background work. The figure is the
// process's peak so far: run this benchmark alone (--benchmark_filter=PeakRss).
void BM_PeakRssFiveRooms(benchmark::State& state) {
    for (auto _ : state) {
        Platform p;
        Stage stage;
        stage.setScaleMode("showAll");
        Renderer r;
        for (int level = 1; level <= 5; ++level) {
            auto room = CreateRoom::byNumber(level);
            stage.addChild(room);
            r.render(stage, WIDTH, HEIGHT);
            settleBackground();
            r.render(stage, WIDTH, HEIGHT);
            stage.removeChild(room.get());
        }
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MiB"] = double(use.ru_maxrss) / 1024;
}
BENCHMARK(BM_PeakRssFiveRooms)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
