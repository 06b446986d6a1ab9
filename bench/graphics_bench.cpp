// The drawing primitives one frame uses, on the VGA screen with the main screen's world window:
// a bob's centre point, a rod, a bob's outline and the separation chart's bar.
#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace {

void StartVgaScreen() {
  platform::ResetScreen();
  platform::SetScreenMode(12);
  platform::SetWorldWindow(-4.69f, -3.9f, 6.86f, 3.9f);
}

void BM_GraphicsPlotPoint(benchmark::State& bench) {
  StartVgaScreen();
  for (auto _ : bench) platform::PlotPoint(0.62f, -0.78f, 10);
}
BENCHMARK(BM_GraphicsPlotPoint);

// About 50 pixels from the pivot to the upper bob.
void BM_GraphicsDrawLineRod(benchmark::State& bench) {
  StartVgaScreen();
  for (auto _ : bench) platform::DrawLine(0, 0, 0.62f, -0.78f, 9);
}
BENCHMARK(BM_GraphicsDrawLineRod);

// A bob: horizontal radius 5 pixels.
void BM_GraphicsDrawCircleBob(benchmark::State& bench) {
  StartVgaScreen();
  for (auto _ : bench) platform::DrawCircle(0.62f, -0.78f, 0.0975f, 10);
}
BENCHMARK(BM_GraphicsDrawCircleBob);

// The chart's horizontal bar, about 35 pixels long.
void BM_GraphicsChartBar(benchmark::State& bench) {
  StartVgaScreen();
  for (auto _ : bench) platform::DrawLine(4.69f, -2.4f, 5.33f, -2.4f, 15);
}
BENCHMARK(BM_GraphicsChartBar);

}  // namespace
