// The portable sine, cosine and logarithm against the C library's, over a table of arguments:
// within a few units in the last place.
#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

class PortableSinCos : public ::testing::TestWithParam<double> {};

TEST_P(PortableSinCos, IsTheLibrarysWithinAFewUnitsInTheLastPlace) {
  const double x = GetParam();
  const platform::PortableSineAndCosine p = platform::PortableSinCos(x);
  // Absolute: near a zero the reduction's error, a few ulps of x, is what is left.
  const double tolerance = 4e-16 * std::fmax(1.0, std::fabs(x));
  EXPECT_NEAR(p.sine, std::sin(x), tolerance);
  EXPECT_NEAR(p.cosine, std::cos(x), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Arguments, PortableSinCos,
                         ::testing::Values(0.0, 1e-300, 1e-8, 0.5, kPi / 4, kPi / 4 + 1e-12, 1.0,
                                           2.0, 3.0, kPi, 4.0, 2 * kPi, 6.3, -1.0, -5.0, 10.0,
                                           100.0, 12345.678, -98765.4321));

class PortableLog : public ::testing::TestWithParam<double> {};

TEST_P(PortableLog, IsTheLibrarysWithinAFewUnitsInTheLastPlace) {
  const double x = GetParam();
  EXPECT_NEAR(platform::PortableLog(x), std::log(x),
              4e-16 * std::fmax(1.0, std::fabs(std::log(x))));
}

INSTANTIATE_TEST_SUITE_P(Arguments, PortableLog,
                         ::testing::Values(1e-300, 1e-10, 0.5, 0.7071067811865475,
                                           0.7071067811865476, 1.0, 1 + 1e-12, 1 - 1e-12, 2.0,
                                           std::numbers::e, 10.0, 1.0202, 1e100, 1e300));

}  // namespace
