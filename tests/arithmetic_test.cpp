// Checked arithmetic: the store to single, division and the range of sine and cosine.
#include "platform/arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/errors.h"

namespace {

using platform::RuntimeError;

// Comparing bit patterns tells -0 from 0, which == would treat as equal, so a lost sign shows up.
std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

// Runs `f`; returns the raised error code, or nothing when it returned normally.
template <class F>
std::optional<int> RaisedCode(F&& f) {
  // Only RuntimeError is turned into a code; another exception passes through and fails the test.
  try {
    f();
  } catch (const RuntimeError& error) {
    return error.code;
  }
  return std::nullopt;
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();

struct StoreCase {
  const char* name;
  long double value;
  std::uint32_t bits;  // expected float, when no error
  std::optional<int> error;
};

// Walks the edges of the float range. 1 + 2^-24 lies halfway between two floats and goes down to
// the even 0x3F800000, while 1 + 3 * 2^-24 goes up to the even 0x3F800002. At the top, the largest
// float is 2^128 - 2^104, so 2^128 - 2^103 is the tie that rounds to 2^128 and must raise.
TEST(StoreSingleTest, RoundsToNearestEvenAndRaisesOverflow) {
  // The cases need a long double with more precision than a double: in 53 bits, 1 + 2^-24 + 2^-60
  // would collapse into the tie and round down instead of up.
  const StoreCase cases[] = {
      {"one", 1.0L, 0x3F800000, {}},
      {"tenth", 0.1L, 0x3DCCCCCD, {}},
      {"tie below rounds to even", 1.0L + 0x1p-24L, 0x3F800000, {}},
      {"tie above rounds to even", 1.0L + 0x3p-24L, 0x3F800002, {}},
      {"just above a tie rounds up", 1.0L + 0x1p-24L + 0x1p-60L, 0x3F800001, {}},
      {"negative zero kept", -0.0L, 0x80000000, {}},
      {"largest single", FLT_MAX, 0x7F7FFFFF, {}},
      {"just below the rounding tie at the top", 0x1p128L - 0x1p103L - 0x1p64L, 0x7F7FFFFF, {}},
      {"negative largest single", -static_cast<long double>(FLT_MAX), 0xFF7FFFFF, {}},
      {"tie at the top rounds to 2^128", 0x1p128L - 0x1p103L, 0, platform::kOverflow},
      {"negative tie at the top", -(0x1p128L - 0x1p103L), 0, platform::kOverflow},
      {"2^128", 0x1p128L, 0, platform::kOverflow},
      {"far beyond", 1e300L, 0, platform::kOverflow},
      {"infinity", kInf, 0, platform::kOverflow},
      {"negative infinity", -kInf, 0, platform::kOverflow},
      {"NaN", std::numeric_limits<long double>::quiet_NaN(), 0, platform::kOverflow},
      {"smallest normal", 0x1p-126L, 0x00800000, {}},
      {"subnormal kept", 0x1p-140L, 0x00000200, {}},
      {"smallest subnormal", 0x1p-149L, 0x00000001, {}},
      {"rounds up to the smallest subnormal", 0x1.8p-150L, 0x00000001, {}},
      {"half the smallest subnormal ties to zero", 0x1p-150L, 0x00000000, {}},
      {"underflow to zero is no error", 0x1p-200L, 0x00000000, {}},
      {"negative underflow keeps the sign", -0x1p-200L, 0x80000000, {}},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    float stored = 0;
    const std::optional<int> raised = RaisedCode([&] { stored = platform::StoreSingle(c.value); });
    EXPECT_EQ(raised, c.error);
    // When an error is expected the assignment never happens, so the bits column has no meaning
    // for that case.
    if (!c.error) {
      EXPECT_EQ(Bits(stored), c.bits);
    }
  }
}

// Halving the default step reaches 0 through the subnormals at the 144th halving, without error.
TEST(StoreSingleTest, RepeatedHalvingOfTheStepUnderflowsToZero) {
  float step = 0.02f;
  int halvings = 0;
  while (step != 0) {
    // Counted in units of 2^-149, the last values are 10, 5, 2 (2.5 tied to even), 1 and 0 (0.5
    // tied to even).
    step = platform::StoreSingle(step / 2.0L);
    ++halvings;
    // Ends the test instead of looping forever should the step stop shrinking above 0.
    ASSERT_LE(halvings, 200);
  }
  EXPECT_EQ(halvings, 144);
}

struct DivideCase {
  long double dividend;
  long double divisor;
  long double quotient;
  std::optional<int> error;
};

// A nonzero dividend over zero raises kDivisionByZero, but zero over zero raises kOverflow,
// whatever the signs of the zeros. The dividend -1e-4000 is far below a double's range yet nonzero
// in an extended long double, so it belongs to the first group.
TEST(DivideTest, ZeroDivisorRaisesDivisionByZeroOrInvalid) {
  const DivideCase cases[] = {
      {1, 4, 0.25L, {}},
      {-3, 2, -1.5L, {}},
      {0, 5, 0, {}},
      {1, 0, 0, platform::kDivisionByZero},
      {-1e-4000L, 0, 0, platform::kDivisionByZero},
      {1, -0.0L, 0, platform::kDivisionByZero},
      {0, 0, 0, platform::kOverflow},
      {-0.0L, 0, 0, platform::kOverflow},
      {0, -0.0L, 0, platform::kOverflow},
  };
  for (const DivideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dividend << " / " << c.divisor);
    long double quotient = 0;
    const std::optional<int> raised =
        RaisedCode([&] { quotient = platform::Divide(c.dividend, c.divisor); });
    EXPECT_EQ(raised, c.error);
    if (!c.error) {
      // Exact comparison works because 0.25, -1.5 and 0 are exact in binary.
      EXPECT_EQ(quotient, c.quotient);
    }
  }
}

struct TrigCase {
  long double x;
  std::optional<int> error;
};

// The limit itself is allowed on both sides, and the next long double beyond it already raises.
// 2^31 + 256 is the next float above the limit, so it also tests SineInDouble just out of range.
TEST(TrigTest, ArgumentsBeyondTwoToThe31RaiseIllegalFunctionCall) {
  const TrigCase cases[] = {
      {0, {}},
      {1, {}},
      {-2.5L, {}},
      {0x1p31L, {}},
      {-0x1p31L, {}},
      {std::nextafter(0x1p31L, kInf), platform::kIllegalFunctionCall},
      {-std::nextafter(0x1p31L, kInf), platform::kIllegalFunctionCall},
      {0x1p31L + 256, platform::kIllegalFunctionCall},
      {1e30L, platform::kIllegalFunctionCall},
      {kInf, platform::kIllegalFunctionCall},
      {-kInf, platform::kIllegalFunctionCall},
  };
  for (const TrigCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.x));
    long double sine = 0;
    long double cosine = 0;
    EXPECT_EQ(RaisedCode([&] { sine = platform::Sine(c.x); }), c.error);
    EXPECT_EQ(RaisedCode([&] { cosine = platform::Cosine(c.x); }), c.error);
    // The forms kept in double check the same range and widen to the very same values.
    platform::SineAndCosine both{};
    EXPECT_EQ(RaisedCode([&] { both = platform::SineAndCosineInDouble(c.x); }), c.error);
    const auto single = static_cast<float>(c.x);
    double singleSine = 0;
    // The long double just above 2^31 becomes 2^31 as a float, which is in range and raises
    // nothing. Values that a float cannot hold exactly therefore skip SineInDouble.
    if (single == c.x) {
      EXPECT_EQ(RaisedCode([&] { singleSine = platform::SineInDouble(single); }), c.error);
    }
    // After an expected error no sine or cosine was stored, so there is nothing to compare.
    if (c.error) continue;
    // The match must be exact, so that code can use either form without changing its results.
    EXPECT_EQ(static_cast<long double>(both.sine), sine);
    EXPECT_EQ(static_cast<long double>(both.cosine), cosine);
    if (single == c.x) {
      EXPECT_EQ(static_cast<long double>(singleSine), sine);
    }
    // Within reach the values are the true ones to far better than a single's precision.
    EXPECT_NEAR(static_cast<double>(sine), std::sin(static_cast<double>(c.x)), 1e-15);
    // 1e-15 is a few rounding steps of a double near 1, which leaves room for the casts and the
    // library's own rounding.
    EXPECT_NEAR(static_cast<double>(cosine), std::cos(static_cast<double>(c.x)), 1e-15);
    EXPECT_NEAR(static_cast<double>(sine * sine + cosine * cosine), 1.0, 1e-15);
  }
}

TEST(SquareRootTest, NegativeArgumentRaisesIllegalFunctionCall) {
  EXPECT_EQ(platform::SquareRoot(6.25L), 2.5L);
  EXPECT_EQ(platform::SquareRoot(0), 0);
  // -0 is not less than 0, so it does not count as negative.
  EXPECT_EQ(RaisedCode([] { platform::SquareRoot(-0.0L); }), std::nullopt);
  // Even a tiny negative value raises: a caller whose argument falls just below 0 through rounding
  // gets no allowance.
  EXPECT_EQ(RaisedCode([] { platform::SquareRoot(-1e-30L); }), platform::kIllegalFunctionCall);
  EXPECT_EQ(RaisedCode([] { platform::SquareRoot(-4); }), platform::kIllegalFunctionCall);
}

}  // namespace
