// The restart's derived values, which the program's restart and the map's cells share.
#include "simulation/restart_values.h"

#include <gtest/gtest.h>

#include "expect_raises.h"
#include "platform/errors.h"

namespace {

struct StartCase {
  const char* name;
  simulation::SimParameters parameters;
  float omegaA;
  float omegaB;
  // (m1 + m2) L1^2 omega^2 / 2, m1 g L2 and (L1 + L2) 1.3 worked out by hand, then rounded once
  float startEnergyA;
  float startEnergyB;
  float restPotential;
  float windowRadius;
};

class RestartValues : public ::testing::TestWithParam<StartCase> {};

TEST_P(RestartValues, AreTheEnergiesAndSizesOfTheStart) {
  const StartCase& c = GetParam();
  const simulation::RestartValues values =
      simulation::ComputeRestartValues(c.parameters, c.omegaA, c.omegaB);
  EXPECT_EQ(values.startEnergyA, c.startEnergyA);
  EXPECT_EQ(values.startEnergyB, c.startEnergyB);
  EXPECT_EQ(values.restPotential, c.restPotential);
  EXPECT_EQ(values.windowRadius, c.windowRadius);
  // m2 g L1, the first coefficient
  EXPECT_FLOAT_EQ(values.coefficients.m2gL1, c.parameters.mass2 * 9.8f * c.parameters.length1);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RestartValues,
    ::testing::Values(
        // 1.5 / 2 * 49 = 36.75; 0.75 * 7.5^2 = 42.1875; 9.8 * 2; 1.3 is held as 1.29999995,
        // and 3 times that rounds to 3.89999986
        StartCase{"TheProgramsRods",
                  {1, 2, 1, 0.5f, 0.02f},
                  7,
                  7.5f,
                  36.75f,
                  42.1875f,
                  19.6f,
                  3.89999986f},
        // 2 / 2 * 0 = 0; 1 * 0.5^2; 9.8 * 1; 2 * 1.29999995
        StartCase{"EqualRodsFromRest", {1, 1, 1, 1, 0.02f}, 0, 0.5f, 0, 0.25f, 9.8f, 2.6f}),
    [](const ::testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

// A start energy beyond the single range raises the program's overflow, for either pendulum.
TEST(RestartValues, RaiseOverflowForAStartBeyondTheSingleRange) {
  const simulation::SimParameters p{1, 2, 1, 0.5f, 0.02f};
  EXPECT_RAISES(platform::kOverflow, simulation::ComputeRestartValues(p, 1e20f, 7));
  EXPECT_RAISES(platform::kOverflow, simulation::ComputeRestartValues(p, 7, 1e20f));
  const simulation::SimParameters huge{1, 1e38f, 1, 3e38f, 0.02f};
  EXPECT_RAISES(platform::kOverflow, simulation::ComputeRestartValues(huge, 7, 7));
}

}  // namespace
