// The fast step's sines and cosines against the library's, which the program uses: the step's
// exactness rests on their gap staying within the bounds its derivation claims (the kernels
// within 2^-50.4 of std::sin and std::cos, sin theta2 from theta1 and the difference within
// 2^-47), far inside the kSineUncertainty it allows for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "map/lane_vectors.h"

namespace map::lane_sines_test {
constexpr int kWidth = 2;
constexpr int kRegister = 2;
#define ONDREVI2_LANE_TARGET
#define ONDREVI2_LANE_INLINE inline
#include "map/lane_sines_body.h"
#undef ONDREVI2_LANE_INLINE
#undef ONDREVI2_LANE_TARGET
}  // namespace map::lane_sines_test

namespace {

using map::lane_sines_test::Doubles;

// The largest gaps over `count` arguments from `argument(i)`.
struct Gaps {
  double sine = 0;
  double cosine = 0;
};

template <class Argument>
Gaps GapsOver(int count, Argument argument) {
  Gaps gaps;
  for (int i = 0; i < count; i += map::lane_sines_test::kWidth) {
    Doubles x;
    for (int l = 0; l < map::lane_sines_test::kWidth; ++l) x[l] = argument(i + l);
    const map::lane_sines_test::SinesAndCosines ours = map::lane_sines_test::SineAndCosine(x);
    const Doubles sine = map::lane_sines_test::Sine(x);
    for (int l = 0; l < map::lane_sines_test::kWidth; ++l) {
      EXPECT_EQ(sine[l], ours.sine[l]);
      gaps.sine = std::fmax(gaps.sine, std::fabs(ours.sine[l] - std::sin(x[l])));
      gaps.cosine = std::fmax(gaps.cosine, std::fabs(ours.cosine[l] - std::cos(x[l])));
    }
  }
  return gaps;
}

constexpr double kKernelGap = 0x1.84p-51;  // 2^-50.4

TEST(MapLaneSines, DenseOverTheDomain) {
  const double from = -map::lane_sines_test::kSineDomain;
  const double step = 2 * map::lane_sines_test::kSineDomain / 2000000;
  const Gaps gaps = GapsOver(2000000, [&](int i) { return from + step * i + 0x1p-30 * (i % 7); });
  EXPECT_LE(gaps.sine, kKernelGap);
  EXPECT_LE(gaps.cosine, kKernelGap);
}

// Where the reduction cancels most: next to every multiple of pi/4 in the domain, a few ulps
// to either side, and the floats the stage values are.
TEST(MapLaneSines, NextToMultiplesOfAQuarterTurn) {
  const int quarters = static_cast<int>(map::lane_sines_test::kSineDomain / (M_PI / 4));
  const Gaps gaps = GapsOver(2 * quarters * 64, [&](int i) {
    const int k = i / 64 - quarters;
    const double near = k * (M_PI / 4);
    const int ulps = i % 64 - 32;
    return i % 2 == 0 ? near + ulps * std::fmax(std::fabs(near), 1.0) * 0x1p-52
                      : static_cast<double>(std::nextafter(static_cast<float>(near), 0.0f)) +
                            ulps * 0x1p-23;
  });
  EXPECT_LE(gaps.sine, kKernelGap);
  EXPECT_LE(gaps.cosine, kKernelGap);
}

TEST(MapLaneSines, LowerRodsSineFromTheUpperRodsAndTheDifference) {
  double gap = 0;
  for (int i = 0; i < 400000; i += map::lane_sines_test::kWidth) {
    Doubles theta1;
    Doubles theta2;
    for (int l = 0; l < map::lane_sines_test::kWidth; ++l) {
      const std::int64_t n = i + l;
      theta1[l] = static_cast<float>(-30 + 60.0 * ((n * 7919) % 400000) / 400000);
      theta2[l] = static_cast<float>(-30 + 60.0 * ((n * 104729) % 400000) / 400000);
    }
    const Doubles delta = theta2 - theta1;
    const map::lane_sines_test::SinesAndCosines ofDelta =
        map::lane_sines_test::SineAndCosine(delta);
    const map::lane_sines_test::SinesAndCosines ofTheta1 =
        map::lane_sines_test::SineAndCosine(theta1);
    const Doubles sine = ofTheta1.sine * ofDelta.cosine + ofTheta1.cosine * ofDelta.sine;
    for (int l = 0; l < map::lane_sines_test::kWidth; ++l) {
      gap = std::fmax(gap, std::fabs(sine[l] - std::sin(theta2[l])));
    }
  }
  EXPECT_LE(gap, 0x1p-47);
}

TEST(MapLaneSines, WellInsideTheUncertaintyTheStepAllows) {
  EXPECT_LE(kKernelGap + 0x1p-46, map::lane_sines_test::kSineUncertainty / 3);
  EXPECT_LE(0x1p-47, map::lane_sines_test::kSineUncertainty / 3);
}

}  // namespace
