// The picture scaled to a large window: the engine's scaler alone, and the
// whole presentation on either path (the window surface, or the GPU
// renderer). Under Xvfb with SDL_VIDEODRIVER=x11 the presentation figures are
// a real window's; on the dummy driver only the surface path runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/scaler.h"
#include "platform/sdl_internal.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace {

constexpr int kPictureW = 800;
constexpr int kPictureH = 600;

std::vector<uint16_t> Picture() {
    std::vector<uint16_t> picture(static_cast<size_t>(kPictureW) * kPictureH);
    uint32_t seed = 12345;
    for (uint16_t& p : picture) {
        seed = seed * 1103515245u + 12345u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    return picture;
}

// Arguments: target width, height, mode (0 sharp, 1 integer, 2 smooth).
void ScaleOnly(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const auto mode = static_cast<platform::ScaleMode>(state.range(2));
    const std::vector<uint16_t> picture = Picture();
    std::vector<uint32_t> target(static_cast<size_t>(w) * h);
    platform::ScalePlan plan;
    platform::PlanScale(kPictureW, kPictureH,
                        platform::FitPicture(kPictureW, kPictureH, w, h, mode), mode, &plan);
    for (auto _ : state) {
        platform::ScalePicture(&plan, picture.data(), kPictureW * 2, 16, target.data(), w * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ScaleOnly)
    ->Args({1600, 1200, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Args({2560, 1440, 0})
    ->Unit(benchmark::kMillisecond);

// The whole presentation into a window of the given size; argument 3 is the
// path (0 surface, 1 GPU). Process CPU time counts the renderer's threads.
void PresentScaled(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool gpu = state.range(2) == 1;
    platform::ConfigureWindow(platform::ScaleMode::kSharp, false,
                              gpu ? platform::PresentPath::kGpu : platform::PresentPath::kSurface);
    if (!platform::CreateMainWindow("bench", kPictureW, kPictureH)) {
        state.SkipWithError("no window");
        return;
    }
    if (gpu && platform::PresentPathName()[0] != 'g') {
        platform::DestroyMainWindow();
        state.SkipWithError("no GPU renderer here");
        return;
    }
    SDL_SetWindowSize(platform::MainSdlWindow(), w, h);
    SDL_PumpEvents();
    const std::vector<uint16_t> picture = Picture();
    for (auto _ : state) {
        platform::PresentPixels(picture.data(), kPictureW * 2, 16);
        SDL_PumpEvents();
    }
    platform::DestroyMainWindow();
    platform::ConfigureWindow(platform::ScaleMode::kSharp, false, platform::PresentPath::kSurface);
}
BENCHMARK(PresentScaled)
    ->Args({800, 600, 0})
    ->Args({1600, 1200, 0})
    ->Args({1920, 1080, 0})
    ->Args({800, 600, 1})
    ->Args({1600, 1200, 1})
    ->Args({1920, 1080, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
