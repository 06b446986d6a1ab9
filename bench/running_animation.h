// The default run's main screen set up as the program sets it up, for benchmarks of a frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "display/main_screen.h"
#include "platform/arithmetic.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "setup/state.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace bench_support {

// Answers a poll at once with an empty string and returns from Idle without waiting, so neither
// input nor pacing enters the timings. Whoever installs it must keep it alive while it is in use.
class SilentBackend : public platform::Backend {
 public:
  std::string PollKey(const platform::ScreenState&, bool) override { return {}; }
  void DropTypedAhead() override {}
  void Idle(std::int64_t) override {}
  void End() override {}
};

// Overwrites the global screen, set-up and simulation state, so each call starts afresh. The
// derived values and the world window must be in place before the main screen is drawn.
inline void StartAsTheProgramDoes() {
  platform::ResetScreen();
  platform::SetScreenMode(12);
  setup::state.displayMetrics = {3, 480, 2.4f, 1.2f, 2.7f};
  simulation::SimulationState& s = simulation::state;
  s = simulation::SimulationState{};
  s.parameters = {1, 2, 1, 0.5f, 0.02f};
  s.trajectoryA.omega1 = 7;
  s.trajectoryB.omega1 = 7.01f;
  s.pi = platform::StoreSingle(4.0L * std::atan(1.0L));
  s.twoPi = platform::StoreSingle(2.0L * s.pi);
  s.halfStep = platform::StoreSingle(s.parameters.stepSize / 2.0L);
  s.sixthStep = platform::StoreSingle(s.parameters.stepSize / 6.0L);
  simulation::ComputeCoefficients();
  // The radius is 3 x 1.3 = 3.9, which gives a bob radius of 0.0975 and a window from about -4.69
  // to 6.86 across.
  s.windowRadius = platform::StoreSingle(3.0L * 1.3f);
  s.bobRadius = platform::StoreSingle(s.windowRadius / 40.0L);
  platform::SetWorldWindow(platform::StoreSingle(-3.25L * s.windowRadius / 2.7f), -s.windowRadius,
                           platform::StoreSingle(4.75L * s.windowRadius / 2.7f), s.windowRadius);
  display::DrawMainScreen();
}

}  // namespace bench_support
