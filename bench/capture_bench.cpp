// Recording the running animation: each picture the window shows scaled to 4:3 and handed to
// the GIF recording, which encodes the frames as the schedule decides them (five pictures in
// six at 60 a second). Only the recording is timed, not the frames' steps and drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/draw_step.h"
#include "frontends/captures/gif_recording.h"
#include "frontends/captures/scaled_picture.h"
#include "platform/atomic_file.h"
#include "platform/screen.h"
#include "running_animation.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace {

void NextFrame() {
  simulation::SimulationState& s = simulation::state;
  simulation::IntegrateStep(s.trajectoryA);
  simulation::IntegrateStep(s.trajectoryB);
  ++s.stepCount;
  display::DrawStep();
}

// Argument: the picture's scale (1: the mode's own 640 x 480; 2: what the window records).
void BM_RecordAnimationPicture(benchmark::State& bench) {
  const int scale = static_cast<int>(bench.range(0));
  bench_support::SilentBackend backend;
  platform::InstallBackend(&backend);
  bench_support::StartAsTheProgramDoes();
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("ondrevi2-bench-" + std::to_string(getpid()) + ".gif");
  platform::AtomicFile out(file, platform::ExistingName::Replace);
  frontends::GifRecording recording(out, file, 640 * scale, 480 * scale);
  std::int64_t shown = 0;
  for (auto _ : bench) {
    NextFrame();
    const auto start = std::chrono::steady_clock::now();
    frontends::Picture picture;
    frontends::ScalePicture(platform::screen, scale, picture);
    recording.Add(std::move(picture), frontends::RecordingTime(1200 * shown++));
    bench.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  recording.Finish(frontends::RecordingTime(1200 * shown), frontends::RecordingEnd::Running);
  out.Commit();
  bench.counters["bytes_per_picture"] =
      static_cast<double>(std::filesystem::file_size(file)) / static_cast<double>(shown);
  std::filesystem::remove(file);
  platform::InstallBackend(nullptr);
}
BENCHMARK(BM_RecordAnimationPicture)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3000);

// The 4:3 picture alone, of the VGA screen (1: a copy in the palette's numbers) and of the EGA
// screen (350 rows spread over 480 x scale).
void BM_ScalePicture(benchmark::State& bench) {
  platform::ScreenState shown =
      platform::ClearedScreen(*platform::FindMode(static_cast<int>(bench.range(0))));
  for (std::size_t i = 0; i < shown.pixels.size(); ++i)
    shown.pixels[i] = static_cast<std::uint8_t>(i % 17);
  frontends::Picture picture;
  for (auto _ : bench) {
    frontends::ScalePicture(shown, static_cast<int>(bench.range(1)), picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
}
BENCHMARK(BM_ScalePicture)->Args({12, 1})->Args({12, 2})->Args({9, 2});

}  // namespace
