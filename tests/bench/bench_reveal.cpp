// The hotspot reveal's work: finding what takes a click in a room's view,
// done when the reveal is pressed and again on turns where the stage changed.
// The worst case is a zoom view over a room: every hotspot under it is
// searched for an uncovered point before it is left dark.
#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"
#include "app/HotspotReveal.h"
#include "app/ScenarioRunner.h"

namespace {

void revealIn(benchmark::State& state, const char* scenario) {
    app::HeadlessGame game;
    app::ScenarioResult r = app::runScenarioText(scenario, game);
    if (!r.passed) {
        state.SkipWithError(r.message.c_str());
        return;
    }
    std::size_t lit = 0;
    for (auto _ : state) {
        lit = app::revealedHotspots(game.stage()).size();
        benchmark::DoNotOptimize(lit);
    }
    state.counters["lit"] = double(lit);
}

void BM_RevealRoom1(benchmark::State& state) { revealIn(state, "start level 1\n"); }
void BM_RevealRoom9(benchmark::State& state) { revealIn(state, "start level 9\n"); }
void BM_RevealRoom1UnderZoomView(benchmark::State& state) {
    revealIn(state, "start level 1\nclick SceneMain/gate\n");
}
void BM_RevealRoom9UnderZoomView(benchmark::State& state) {
    revealIn(state, "start level 9\nclick SceneMain/rightShelf\nclick SceneRightShelf/book\nclick ItemBook2\n");
}

BENCHMARK(BM_RevealRoom1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevealRoom9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevealRoom1UnderZoomView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RevealRoom9UnderZoomView)->Unit(benchmark::kMicrosecond);

}  // namespace
