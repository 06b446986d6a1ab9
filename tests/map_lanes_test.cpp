// The map's pendulums against the program's own step: every lane must hold the very bits that
// simulation::IntegrateStep gives the same pendulum, step after step, and must fail at the step
// at which the program's step raises, in every build of the step this processor runs. Some
// starts are there for the long double way the fast step falls back to: they must make it run.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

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
  bool blowsUp = false;        // every lane must fail before the end
  bool takesExactWay = false;  // some steps must be redone in long double
};

void PrintTo(const LanesCase& c, std::ostream* out) {
  *out << c.name;
}

const char* NameOf(map::LaneCode code) {
  switch (code) {
    case map::LaneCode::Plain:
      return "Plain";
    case map::LaneCode::Avx2:
      return "Avx2";
    case map::LaneCode::Avx512:
      return "Avx512";
  }
  return "?";
}

class MapLanes : public ::testing::TestWithParam<std::tuple<LanesCase, map::LaneCode>> {};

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
  const auto& [c, code] = GetParam();
  if (!map::Supported(code)) GTEST_SKIP() << NameOf(code) << " is not to be had here";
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
    map::StepLanesWith(code, lanes, sizes);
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
  if (c.takesExactWay) {
    EXPECT_GT(lanes.redos.redone, 0);
  }
  EXPECT_LE(lanes.redos.redone, lanes.redos.steps);
}

// Long chaotic runs in every regime the axes reach, and runs that blow up: with a large step
// the state grows until a store overflows (6) or a sine's argument passes 2^31 (5). Then starts
// whose values the double arithmetic cannot settle: exact zeros (whose sign only the long double
// gives), subnormal angles, angles beyond the fast sines' domain, and a
// heavy lower bob, whose denominators cancel to a few ulps before it flies off.
const LanesCase kCases[] = {
    {"ProgramStart", 2, 0.5f, 0.02f, 0, 0, 0, 7, 30000},
    {"FromRestOverBothAngles", 2, 0.5f, 0.02f, -3.1f, 3.0f, 0.77f, 0, 30000},
    {"ShortLowerRodHeavyBob", 0.25f, 6, 0.02f, 1, -2, 0.5f, 7, 20000},
    {"LongLowerRodLightBob", 9, 0.02f, 0.02f, 0.5f, 0.5f, 0.3f, 7, 20000},
    {"StartsOutsideOneTurn", 2, 0.5f, 0.02f, -40, 25, 3.3f, 3, 5000},
    {"TinyStep", 2, 0.5f, 1e-6f, 1, 2, 0.1f, 7, 5000},
    {"BlowsUp", 2, 0.5f, 2.56f, 0, 0, 0.2f, 7, 2000, true, true},
    {"BlowsUpFast", 2, 0.5f, 40.96f, 0, 0, 0.1f, 7, 2000, true, true},
    {"HangingStill", 2, 0.5f, 0.02f, 0, 0, 0, 0, 500, false, true},
    {"SubnormalAngles", 2, 0.5f, 0.02f, 1e-42f, -1e-41f, 1e-43f, 0, 500, false, true},
    {"FarOutsideOneTurn", 2, 0.5f, 0.02f, 500, -300, 7.7f, 3, 3000, false, true},
    {"HeavyLowerBob", 1, 1e4f, 0.002f, 0.3f, 0.1f, 0.2f, 0, 3000, true, true},
    {"ClosestToFalling", 2, 0.5f, 0.02f, 3.1415925f, 3.1415927f, 1e-7f, 0, 3000, false, true},
};

INSTANTIATE_TEST_SUITE_P(Starts, MapLanes,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(map::LaneCode::Plain,
                                                              map::LaneCode::Avx2,
                                                              map::LaneCode::Avx512)),
                         [](const ::testing::TestParamInfo<MapLanes::ParamType>& p) {
                           return std::string(std::get<0>(p.param).name) + "_" +
                                  NameOf(std::get<1>(p.param));
                         });

}  // namespace
