// What drawing costs: rasterising SVG art at the sizes a window needs, and a whole frame of the test
// scene drawn by the software renderer (the screenshot path; a window's GPU renderer is cheaper).
// Art comes from the game's asset folder ($DRESSMAKER_ASSETS overrides it).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless.hpp"
#include "engine/backend/sdl/offscreen.hpp"
#include "platform/device/log.hpp"
#include "scenes/scenes.hpp"

namespace {

// Rasterises one picture at a given height (fresh cache each time).
void rasterise(benchmark::State& state, const char* image, float aspect) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    float h = static_cast<float>(state.range(0));
    for (auto _ : state) {
        eng::sdl::ArtLibrary art(r, eng::sdl::assetDirectory() + "/art");
        eng::sdl::ArtLibrary::Picture p = art.get(image, h * aspect, h);
        if (p.placeholder) {
            state.SkipWithError("art missing: set DRESSMAKER_ASSETS to a folder with art/");
            break;
        }
        benchmark::DoNotOptimize(p.texture);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

void BM_RasteriseBackground(benchmark::State& state) {
    rasterise(state, "bg_menu", 1.5f);
}
BENCHMARK(BM_RasteriseBackground)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_RasteriseSpool(benchmark::State& state) {
    rasterise(state, "thread#3", 1.0f);
}
BENCHMARK(BM_RasteriseSpool)->Arg(80)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);

// One frame of the test scene, art cached, the scene moving between frames.
void BM_SoftwareFrameTestScene(benchmark::State& state) {
    platform::Log::capture(true);
    eng::Engine engine;
    scenes::registerAll(engine);
    engine.loadSceneNow("TestScene");
    eng::Headless h(engine);
    eng::sdl::Offscreen off(static_cast<int>(state.range(0) * 3 / 2), static_cast<int>(state.range(0)));
    h.run(1.0);
    off.render(engine);
    for (auto _ : state) {
        h.frames(1);
        off.render(engine);
    }
    state.counters["textures"] = static_cast<double>(off.scene().art().stats().textures);
    state.counters["MB"] = static_cast<double>(off.scene().art().stats().bytes) / (1024.0 * 1024.0);
    platform::Log::capture(false);
}
BENCHMARK(BM_SoftwareFrameTestScene)->Arg(800)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
