// Cost of ondrevi2-map's cells: model steps a second (two a cell and frame, trajectoryA and
// trajectoryB) through the map's runner on one thread, to set beside BM_ModelBareFloatStep, and
// through the whole map on 1, 2, 4 and 8 threads, for the scaling. The cells are those of the
// default map (both start angles, 7 rad/s, 20 s), so every cost a real map has is in: cells
// ending at different frames, the quick bound and the exact separation near the threshold.
//   build/ondrevi2_bench --benchmark_filter='Map|BareFloat' --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "map/cell_runner.h"
#include "map/lanes.h"
#include "map/map_grid.h"
#include "map/map_settings.h"
#include "simulation/model.h"

namespace {

// The steps a map with these outcomes took.
std::int64_t StepsOf(const map::MapSettings& settings, const std::vector<std::int64_t>& frames) {
  std::int64_t steps = 0;
  for (const std::int64_t frame : frames) {
    steps += 2 * (frame == map::kNever ? map::FrameLimit(settings) : frame);
  }
  return steps;
}

map::MapSettings Grid(int cells) {
  map::MapSettings settings;
  settings.x.cells = cells;
  settings.y.cells = cells;
  return settings;
}

// One runner on the calling thread, over N x N cells of the default map (0) or of the flip map
// from rest (1).
void BM_MapCellSteps(benchmark::State& bench) {
  map::MapSettings settings = Grid(static_cast<int>(bench.range(0)));
  if (bench.range(1) == 1) {
    settings.until = map::Until::Flip;
    settings.omega = 0;
  }
  const int cells = settings.x.cells * settings.y.cells;
  std::vector<std::int64_t> frames(static_cast<std::size_t>(cells));
  const std::atomic<bool> stop{false};
  std::int64_t steps = 0;
  map::ExactRedos redos;
  for (auto _ : bench) {
    int next = 0;
    map::CellFeed feed{
        [&](int& cell) {
          if (next == cells) return false;
          cell = next++;
          return true;
        },
        [&](int cell, std::int64_t frame) { frames[static_cast<std::size_t>(cell)] = frame; }};
    feed.redos = &redos;
    map::RunCells(settings, feed, stop);
    steps += StepsOf(settings, frames);
  }
  bench.SetItemsProcessed(steps);
  bench.counters["ns_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The share of the lanes' steps taken again in long double.
  bench.counters["exact_share"] =
      static_cast<double>(redos.redone) / static_cast<double>(redos.steps);
}
BENCHMARK(BM_MapCellSteps)
    ->Args({16, 0})
    ->Args({128, 0})
    ->Args({128, 1})
    ->Unit(benchmark::kMillisecond);

// The step alone in each build (0 SSE2, 1 AVX2, 2 AVX-512), eight pendulums of the default map's
// starts going on for 1000 frames and starting again: per lane step.
void BM_MapLaneStep(benchmark::State& bench) {
  const auto code = static_cast<map::LaneCode>(bench.range(0));
  if (!map::Supported(code)) {
    bench.SkipWithError("not to be had on this processor");
    return;
  }
  simulation::ModelCoefficients coefficients;
  simulation::FillCoefficients({1, 2, 1, 0.5f, 0.02f}, coefficients);
  const map::StepSizes sizes = map::StepSizesFor(0.02f);
  map::Lanes lanes;
  const auto start = [&] {
    for (int l = 0; l < map::kLanes; ++l) {
      lanes.theta1[l] = -3 + 0.7f * static_cast<float>(l);
      lanes.theta2[l] = 2.5f - 0.6f * static_cast<float>(l);
      lanes.omega1[l] = 7;
      lanes.omega2[l] = 0;
      lanes.coefficients[l] = coefficients;
      lanes.failed[l] = false;
    }
  };
  start();
  int frame = 0;
  for (auto _ : bench) {
    map::StepLanesWith(code, lanes, sizes);
    if (++frame == 1000) {
      frame = 0;
      start();
    }
  }
  bench.SetItemsProcessed(bench.iterations() * map::kLanes);
  bench.counters["exact_share"] =
      static_cast<double>(lanes.redos.redone) / static_cast<double>(lanes.redos.steps);
}
BENCHMARK(BM_MapLaneStep)->DenseRange(0, 2);

// The whole map of 64 x 64 cells on N threads, in wall-clock time.
void BM_MapThreads(benchmark::State& bench) {
  map::MapSettings settings = Grid(64);
  settings.threads = static_cast<int>(bench.range(0));
  std::int64_t steps = 0;
  const std::atomic<bool> stop{false};
  for (auto _ : bench) {
    std::vector<std::int64_t> frames(64 * 64, map::kNotDone);
    map::ComputeMap(settings, frames, stop, nullptr);
    steps += StepsOf(settings, frames);
  }
  bench.SetItemsProcessed(steps);
}
BENCHMARK(BM_MapThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
