// One whole frame of the step loop as the headless program runs it: both integration steps,
// the drawing and a keyboard poll.
#include <benchmark/benchmark.h>

#include "display/draw_step.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "running_animation.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace {

using bench_support::SilentBackend;
using bench_support::StartAsTheProgramDoes;

void BM_WholeFrame(benchmark::State& bench) {
  SilentBackend backend;
  platform::InstallBackend(&backend);
  StartAsTheProgramDoes();
  simulation::SimulationState& s = simulation::state;
  for (auto _ : bench) {
    simulation::IntegrateStep(s.trajectoryA);
    simulation::IntegrateStep(s.trajectoryB);
    ++s.stepCount;
    display::DrawStep();
    benchmark::DoNotOptimize(platform::PollKey());
  }
}
BENCHMARK(BM_WholeFrame);

// The same pictures again and again: erase and redraw cost what they cost in motion.
void BM_DrawStep(benchmark::State& bench) {
  SilentBackend backend;
  platform::InstallBackend(&backend);
  StartAsTheProgramDoes();
  for (int i = 0; i < 50; ++i) simulation::IntegrateStep(simulation::state.trajectoryA);
  simulation::state.trajectoryB = simulation::state.trajectoryA;
  for (auto _ : bench) display::DrawStep();
}
BENCHMARK(BM_DrawStep);

}  // namespace
