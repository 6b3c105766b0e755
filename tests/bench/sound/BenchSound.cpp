// Synthesis of the game's sounds: time, and the peak of the heap while it
// runs (every allocation of this program is counted, so it has a binary of
// its own rather than sharing glim_bench).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"

namespace {

std::atomic<long> g_heapNow{0};
std::atomic<long> g_heapPeak{0};

void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    long now = g_heapNow.fetch_add(long(malloc_usable_size(p))) + long(malloc_usable_size(p));
    long peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    g_heapNow.fetch_sub(long(malloc_usable_size(p)));
    std::free(p);
}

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
        long before = g_heapNow.load();
        g_heapPeak.store(before);
        for (const auto& r : recipes) {
            if (!pick(r.name)) continue;
            auto pcm = art::renderRecipe(r.recipe);
            benchmark::DoNotOptimize(pcm.samples.data());
        }
        peakAbove = std::max(peakAbove, g_heapPeak.load() - before);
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

}  // namespace

void* operator new(std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
