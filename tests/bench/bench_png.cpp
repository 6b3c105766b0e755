// Writing a rendered scene as PNG: cairo's own writer (libpng over zlib)
// against the renderer's (libdeflate), on room 15's main scene at 1380 x 810.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>

#include "art/ArtLibrary.h"
#include "runtime/PngWriter.h"
#include "runtime/Renderer.h"

namespace {

// The scene is rendered once in the constructor, before the timed loop, so the benchmarks time
// only the writing. The process id in the directory name keeps simultaneous runs apart. The
// surface and the directory belong to this object and go with it.
struct Picture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("glim_bench_png_" + std::to_string(getpid()));
    cairo_surface_t* surface = nullptr;
    Picture() {
        std::filesystem::create_directories(dir);
        std::filesystem::path file = GLIM_ASSET_DIR "/art/room15/scenes/SceneMain.svg";
        art::ArtLibrary::setArtRoot(GLIM_ASSET_DIR "/art");
        auto node = art::ArtLibrary::loadFile(file);
        surface = runtime::Renderer::renderNode(*node, art::ArtLibrary::fileArea(file), 1380, 810);
        art::ArtLibrary::setArtRoot({});
    }
    ~Picture() {
        cairo_surface_destroy(surface);
        std::filesystem::remove_all(dir);
    }
};

void BM_PngCairoWriter(benchmark::State& state) {
    Picture p;
    for (auto _ : state) cairo_surface_write_to_png(p.surface, (p.dir / "cairo.png").c_str());
    // Every iteration overwrites the same file, so this is the size of one picture. It is read
    // while p still lives, because its destructor deletes the directory.
    state.counters["bytes"] = double(std::filesystem::file_size(p.dir / "cairo.png"));
}
BENCHMARK(BM_PngCairoWriter)->Unit(benchmark::kMillisecond);

void BM_PngRendererWriter(benchmark::State& state) {
    Picture p;
    for (auto _ : state) runtime::writePngFile(p.surface, p.dir / "ours.png");
    state.counters["bytes"] = double(std::filesystem::file_size(p.dir / "ours.png"));
}
BENCHMARK(BM_PngRendererWriter)->Unit(benchmark::kMillisecond);

}  // namespace
