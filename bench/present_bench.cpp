// The cost of showing a frame: the palette conversion alone, and the whole present (convert,
// upload, scale, present) on SDL's video driver of choice, "dummy" unless SDL_VIDEODRIVER says
// otherwise (e.g. SDL_VIDEODRIVER=x11 under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/backends/common/pixel_format.h"
#include "platform/backends/sdl/sdl_presenter.h"
#include "platform/screen.h"

namespace {

platform::ScreenState PatternScreen(int mode) {
  const platform::ModeInfo* info = platform::FindMode(mode);
  platform::ScreenState shown;
  shown.mode = mode;
  shown.width = info->width;
  shown.height = info->height;
  shown.colours = info->colours;
  shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    shown.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  }
  return shown;
}

void BM_ConvertScreen(benchmark::State& state) {
  const platform::ScreenState shown = PatternScreen(static_cast<int>(state.range(0)));
  std::vector<std::uint32_t> out(shown.pixels.size());
  for (auto _ : state) {
    platform::ConvertScreen(shown, platform::kArgb8888, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_ConvertScreen)->Arg(12)->Arg(9)->Arg(3);

// Unpaced: the presenter itself never waits; pacing lives in the backend.
void BM_Present(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  platform::ScreenState shown = PatternScreen(static_cast<int>(state.range(0)));
  try {
    platform::SdlPresenter presenter;
    for (auto _ : state) {
      ++shown.pixels[0];
      presenter.Show(shown);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}
BENCHMARK(BM_Present)->Arg(12)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
