// The map's pendulums against the program's own step: every lane must hold the very bits that
// simulation::IntegrateStep gives the same pendulum, step after step, and must fail at the step
// at which the program's step raises.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>

#include "map/lanes.h"
#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace {

using simulation::state;

struct LanesCase {
  const char* name;
  float length2;
  float mass2;
  float stepSize;
  float theta1;  // lane l starts at theta1 + l * spread, theta2 - l * spread
  float theta2;
  float spread;
  float omega1;
  int steps;
  bool blowsUp = false;  // every lane must fail before the end
};

void PrintTo(const LanesCase& c, std::ostream* out) {
  *out << c.name;
}

class MapLanes : public ::testing::TestWithParam<LanesCase> {};

// The program's restart for these parameters, as far as the model goes.
void Restart(const LanesCase& c) {
  state = simulation::SimulationState{};
  state.pi = platform::StoreSingle(4.0L * std::atan(1.0L));
  state.twoPi = platform::StoreSingle(2.0L * state.pi);
  state.parameters = {1, c.length2, 1, c.mass2, c.stepSize};
  simulation::ComputeStepFractions();
  simulation::ComputeCoefficients();
}

TEST_P(MapLanes, EveryLaneIsTheProgramsStep) {
  const LanesCase& c = GetParam();
  Restart(c);
  map::Lanes lanes;
  simulation::PendulumState program[map::kLanes];
  std::optional<int> programFailed[map::kLanes];
  for (int l = 0; l < map::kLanes; ++l) {
    program[l].theta1 = c.theta1 + static_cast<float>(l) * c.spread;
    program[l].theta2 = c.theta2 - static_cast<float>(l) * c.spread;
    program[l].omega1 = c.omega1 + 0.01f * static_cast<float>(l);
    lanes.theta1[l] = program[l].theta1;
    lanes.theta2[l] = program[l].theta2;
    lanes.omega1[l] = program[l].omega1;
    lanes.coefficients[l] = state.coefficients;
  }
  const map::StepSizes sizes = map::StepSizesFor(c.stepSize);
  ASSERT_EQ(sizes.halfStep, state.halfStep);
  ASSERT_EQ(sizes.sixthStep, state.sixthStep);
  ASSERT_EQ(sizes.twoPi, state.twoPi);
  int compared = 0;
  for (int step = 1; step <= c.steps; ++step) {
    map::StepLanes(lanes, sizes);
    for (int l = 0; l < map::kLanes; ++l) {
      if (programFailed[l]) continue;
      try {
        simulation::IntegrateStep(program[l]);
      } catch (const platform::RuntimeError&) {
        programFailed[l] = step;
      }
      ASSERT_EQ(lanes.failed[l], programFailed[l].has_value()) << "lane " << l << " step " << step;
      if (programFailed[l]) continue;
      ++compared;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes.theta1[l]),
                std::bit_cast<std::uint32_t>(program[l].theta1))
          << "lane " << l << " step " << step;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes.omega1[l]),
                std::bit_cast<std::uint32_t>(program[l].omega1))
          << "lane " << l << " step " << step;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes.theta2[l]),
                std::bit_cast<std::uint32_t>(program[l].theta2))
          << "lane " << l << " step " << step;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes.omega2[l]),
                std::bit_cast<std::uint32_t>(program[l].omega2))
          << "lane " << l << " step " << step;
    }
  }
  EXPECT_GT(compared, 0);
  for (int l = 0; l < map::kLanes; ++l) EXPECT_EQ(programFailed[l].has_value(), c.blowsUp);
}

// Long chaotic runs in every regime the axes reach, and runs that blow up: with a large step
// the state grows until a store overflows (6) or a sine's argument passes 2^31 (5).
INSTANTIATE_TEST_SUITE_P(
    Starts, MapLanes,
    ::testing::Values(
        LanesCase{"ProgramStart", 2, 0.5f, 0.02f, 0, 0, 0, 7, 30000},
        LanesCase{"FromRestOverBothAngles", 2, 0.5f, 0.02f, -3.1f, 3.0f, 0.77f, 0, 30000},
        LanesCase{"ShortLowerRodHeavyBob", 0.25f, 6, 0.02f, 1, -2, 0.5f, 7, 20000},
        LanesCase{"LongLowerRodLightBob", 9, 0.02f, 0.02f, 0.5f, 0.5f, 0.3f, 7, 20000},
        LanesCase{"StartsOutsideOneTurn", 2, 0.5f, 0.02f, -40, 25, 3.3f, 3, 5000},
        LanesCase{"TinyStep", 2, 0.5f, 1e-6f, 1, 2, 0.1f, 7, 5000},
        LanesCase{"BlowsUp", 2, 0.5f, 2.56f, 0, 0, 0.2f, 7, 2000, true},
        LanesCase{"BlowsUpFast", 2, 0.5f, 40.96f, 0, 0, 0.1f, 7, 2000, true}),
    [](const ::testing::TestParamInfo<LanesCase>& p) { return std::string(p.param.name); });

}  // namespace
