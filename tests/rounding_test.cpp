/*
 * Checks the two conversions from long double to integer: RoundToInt, with a 16-bit range, and
 * RoundToInt32. Both round to nearest with ties to even, and raise kOverflow when the rounded
 * value does not fit. The range applies after rounding, so each end has its own limit: -32768.5
 * ties to -32768 and passes, while 32767.5 ties to 32768 and raises.
 */
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "expect_raises.h"

namespace platform {
namespace {

TEST(RoundToInt, NearestWithTiesToEven) {
  const struct {
    // Must stay long double: with a 64-bit significand, 3.5 - 2^-62 is the next value below 3.5
    // and rounds to 3, but as a double it becomes 3.5 and ties to 4.
    long double x;
    int rounded;
  } cases[] = {
      {0.0L, 0},
      {-0.0L, 0},
      {0.4999999L, 0},
      {0.5L, 0},
      {0.5000001L, 1},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {-3.5L, -4},
      {2.7L, 3},
      {-2.7L, -3},
      {23.0L * 1.2L, 28},
      {25.0L * 1.2L, 30},
      {32767.0L, 32767},
      {32767.4L, 32767},
      {32766.5L, 32766},
      {-32768.0L, -32768},
      {-32768.5L, -32768},
      {-32767.5L, -32768},
      // Just below a half in extended precision: a detour through double would make it a tie.
      {2.5L - 0x1p-62L, 2},
      {3.5L - 0x1p-62L, 3},
      {2.5L + 0x1p-62L, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt(c.x), c.rounded) << static_cast<double>(c.x);
  }
}

TEST(RoundToInt, OutOfRangeRaisesOverflow) {
  // NaN has to be listed apart from the infinities: it compares false with both bounds, so a check
  // for "below the minimum or above the maximum" would let it through.
  const long double cases[] = {32767.5L,
                               32768.0L,
                               -32768.6L,
                               -32769.0L,
                               1e30L,
                               -1e4000L,
                               std::numeric_limits<long double>::infinity(),
                               -std::numeric_limits<long double>::infinity(),
                               std::numeric_limits<long double>::quiet_NaN()};
  for (long double x : cases) EXPECT_RAISES(kOverflow, RoundToInt(x)) << static_cast<double>(x);
}

TEST(RoundToInt32, NearestWithTiesToEvenAndRange) {
  const struct {
    long double x;
    // The minimum is spelled -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit
    // int.
    std::int32_t rounded;
  } cases[] = {
      {2.5L, 2},
      {-3.5L, -4},
      {40000.0L, 40000},
      {2147483647.0L, 2147483647},
      {2147483646.5L, 2147483646},
      {-2147483648.0L, -2147483647 - 1},
      {-2147483648.5L, -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt32(c.x), c.rounded) << static_cast<double>(c.x);

  // 2147483647.5 ties up to the even 2147483648 and raises, but -2147483648.5 ties back into
  // range, so the low side starts at .6.
  const long double outOfRange[] = {2147483647.5L,
                                    2147483648.0L,
                                    -2147483648.6L,
                                    -2147483649.0L,
                                    std::numeric_limits<long double>::quiet_NaN(),
                                    std::numeric_limits<long double>::infinity()};
  for (long double x : outOfRange) {
    EXPECT_RAISES(kOverflow, RoundToInt32(x)) << static_cast<double>(x);
  }
}

}  // namespace
}  // namespace platform
