// Synthesis of the game's sounds: time, and the peak of the heap while it
// runs (every allocation of this program is counted, so it has a binary of
// its own rather than sharing glim_bench). The renders alone, then every
// sound loaded into a library as the game keeps them: rendered in turn, on
// the workers, and read from a warm sample cache.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <thread>
#include <unistd.h>

#include "art/SoundLibrary.h"
#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"
#include "../../support/CountedHeap.h"

namespace {

struct Recipe {
    std::string name;
    art::SoundRecipe recipe;
};

std::vector<Recipe> shippedRecipes() {
    namespace fs = std::filesystem;
    fs::path art = fs::path(GLIM_ASSET_DIR) / "art";
    std::vector<Recipe> all;
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".sound") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        all.push_back({fs::relative(entry.path(), art).generic_string(),
                       art::SoundRecipe::parse(text.str(), entry.path().string())});
    }
    return all;
}

// Renders the recipes for which `pick` is true, one after the other; reports
// the heap's peak above what was in use before, in MB.
template <class Pick>
void synthesise(benchmark::State& state, Pick pick) {
    auto recipes = shippedRecipes();
    long peakAbove = 0;
    for (auto _ : state) {
        long before = counted_heap::inUse();
        counted_heap::resetPeak();
        for (const auto& r : recipes) {
            if (!pick(r.name)) continue;
            auto pcm = art::renderRecipe(r.recipe);
            benchmark::DoNotOptimize(pcm.samples.data());
        }
        peakAbove = std::max(peakAbove, counted_heap::peak() - before);
    }
    state.counters["peak_heap_MB"] = double(peakAbove) / 1e6;
}

void BM_SynthesiseAllSounds(benchmark::State& state) {
    synthesise(state, [](const std::string&) { return true; });
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesiseMusic(benchmark::State& state) {
    synthesise(state, [](const std::string& name) { return name == "menuAssets/sounds/Music.sound"; });
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<std::string> shippedClasses() {
    std::vector<std::string> names;
    for (const auto& r : shippedRecipes()) names.push_back(r.name.substr(0, r.name.size() - 6));  // less ".sound"
    return names;
}

// Every sound loaded into a library, as the game keeps them; `prepare` sets
// the library up, `loadAll` loads. Reports the heap's peak above the start and
// what stays in use afterwards (the kept 16-bit samples), in MB.
template <class Prepare, class LoadAll>
void keepAll(benchmark::State& state, Prepare prepare, LoadAll loadAll) {
    const auto names = shippedClasses();
    long peakAbove = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long before = counted_heap::inUse();
        auto lib = std::make_unique<art::SoundLibrary>(std::filesystem::path(GLIM_ASSET_DIR) / "art");
        prepare(*lib);
        counted_heap::resetPeak();
        state.ResumeTiming();
        loadAll(*lib, names);
        state.PauseTiming();
        peakAbove = std::max(peakAbove, counted_heap::peak() - before);
        kept = counted_heap::inUse() - before;
        lib.reset();
        state.ResumeTiming();
    }
    state.counters["peak_heap_MB"] = double(peakAbove) / 1e6;
    state.counters["kept_MB"] = double(kept) / 1e6;
}

void loadEach(art::SoundLibrary& lib, const std::vector<std::string>& names) {
    for (const auto& n : names) benchmark::DoNotOptimize(lib.load(n).get());
}

// A sample cache folder of this run's own, removed at the end.
const std::filesystem::path& benchCacheDir() {
    static struct Dir {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("glim-bench-sound-" + std::to_string(::getpid()));
        ~Dir() { std::filesystem::remove_all(path); }
    } dir;
    return dir.path;
}

// On the game thread, one after the other (what start-up did before the workers).
void BM_KeepAllSounds_RenderedInTurn(benchmark::State& state) {
    keepAll(state, [](art::SoundLibrary&) {}, loadEach);
}
BENCHMARK(BM_KeepAllSounds_RenderedInTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

// On the library's workers, waited for through a game-thread queue.
void BM_KeepAllSounds_RenderedOnWorkers(benchmark::State& state) {
    keepAll(state, [](art::SoundLibrary&) {}, [](art::SoundLibrary& lib, const std::vector<std::string>& names) {
        platform::MainThreadQueue queue;
        size_t ready = 0;
        for (const auto& n : names) lib.whenReady(n, queue, [&ready] { ++ready; });
        while (ready < names.size()) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
}
BENCHMARK(BM_KeepAllSounds_RenderedOnWorkers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From a warm sample cache on disk (the second start onwards).
void BM_KeepAllSounds_FromSampleCache(benchmark::State& state) {
    {
        art::SoundLibrary warm(std::filesystem::path(GLIM_ASSET_DIR) / "art");
        warm.useSampleCache(benchCacheDir());
        loadEach(warm, shippedClasses());
    }
    keepAll(state, [](art::SoundLibrary& lib) { lib.useSampleCache(benchCacheDir()); }, loadEach);
}
BENCHMARK(BM_KeepAllSounds_FromSampleCache)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
