// The cost of showing a frame in a real window (find what changed, enlarge it into the
// picture, send it), so under Xvfb:
//   xvfb-run -a -s '-screen 0 1600x1200x24' build/ondrevi2_bench --benchmark_filter=Present
// once with every pixel changed, once with a block of 24 x 20 pixels moved, as a frame of the
// animation changes a few thousand pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <exception>

#include "frontends/sdl/sdl_presenter.h"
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

// Unpaced: the presenter itself never waits; pacing lives in the backend.
void Present(benchmark::State& state, bool whole) {
  platform::ScreenState shown = PatternScreen(static_cast<int>(state.range(0)));
  try {
    frontends::SdlPresenter presenter;
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      if (whole) {
        for (std::uint8_t& pixel : shown.pixels) pixel = static_cast<std::uint8_t>(pixel + 1);
      } else {
        const int left = frame * 37 % (shown.width - 24);
        const int top = frame * 23 % (shown.height - 20);
        for (int y = top; y < top + 20; ++y) {
          for (int x = left; x < left + 24; ++x) {
            shown.pixels[static_cast<std::size_t>(y) * shown.width + x] =
                static_cast<std::uint8_t>(frame % 16);
          }
        }
      }
      presenter.Show(shown);
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

void BM_PresentWhole(benchmark::State& state) {
  Present(state, true);
}
BENCHMARK(BM_PresentWhole)->Arg(12)->Arg(9)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_PresentBlock(benchmark::State& state) {
  Present(state, false);
}
BENCHMARK(BM_PresentBlock)->Arg(12)->Arg(9)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
