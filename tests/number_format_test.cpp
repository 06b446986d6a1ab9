#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace platform {
namespace {

struct FloatCase {
  float value;
  const char* text;
};

void ExpectFormats(const FloatCase* begin, const FloatCase* end, std::string (*format)(float)) {
  for (const FloatCase* c = begin; c != end; ++c) {
    EXPECT_EQ(format(c->value), c->text) << "value " << c->value;
  }
}

TEST(FormatNumber, Singles) {
  static const FloatCase cases[] = {
      // Zero, integers, signs.
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {3.0f, " 3 "},
      {-2.0f, "-2 "},
      {1234567.0f, " 1234567 "},
      {-9999999.0f, "-9999999 "},
      {1000000.0f, " 1000000 "},
      // No "0" before the point; digits from the float's exact value.
      {0.02f, " .02 "},  // 0.0199999995...
      {0.01f, " .01 "},  // 0.0099999997...: rounding carries into a new digit
      {7.01f, " 7.01 "},
      {2.7f, " 2.7 "},
      {-0.5f, "-.5 "},
      {99999.996f, " 99999.99 "},  // 99999.9921875
      // Seven significant digits, halves away from zero.
      {1234.5625f, " 1234.563 "},  // an exact half: ties to even would give 1234.562
      {-1234.5625f, "-1234.563 "},
      {1.0000005f, " 1 "},          // 1.00000047...: below the half
      {1.2345675f, " 1.234568 "},   // 1.23456752...
      {0.12345675f, " .1234567 "},  // 0.123456746...
      {0.99999994f, " .9999999 "},
      // The plain/E boundary before the point.
      {9999999.0f, " 9999999 "},
      {10000000.0f, " 1E+07 "},
      {12345665.0f, " 1.234567E+07 "},  // exact half again
      {16777215.0f, " 1.677722E+07 "},
      {-12345678.0f, "-1.234568E+07 "},
      // ... and after it, leading zeros counted.
      {0.1234567f, " .1234567 "},
      {0.01234567f, " 1.234567E-02 "},
      {0.0015625f, " .0015625 "},
      {0.00015625f, " 1.5625E-04 "},
      {0.000001f, " .000001 "},
      {0.00001f, " .00001 "},
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},  // 9.99999994e-9 rounds up to the next power of ten
      {-1.5e-7f, "-1.5E-07 "},
      {1e-10f, " 1E-10 "},
      {1.0e20f, " 1E+20 "},
      // Range ends.
      {FLT_MAX, " 3.402823E+38 "},
      {-FLT_MAX, "-3.402823E+38 "},
      {FLT_MIN, " 1.175494E-38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {3.0f * std::numeric_limits<float>::denorm_min(), " 4.203895E-45 "},
  };
  ExpectFormats(std::begin(cases), std::end(cases), FormatNumber);
}

TEST(FormatNumber, NonFiniteDoesNotCrash) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(FormatNumber(inf), " 1.#INF ");
  EXPECT_EQ(FormatNumber(-inf), "-1.#INF ");
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::quiet_NaN()), " 1.#QNAN ");
  EXPECT_EQ(FormatUsing(inf), " 1.#INF");
  EXPECT_EQ(FormatUsing(-inf), "-1.#INF");
  EXPECT_EQ(FormatUsing(std::numeric_limits<float>::quiet_NaN()), "1.#QNAN");
}

TEST(FormatNumber, Integers) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, " 0 "},
      {3, " 3 "},
      {-2, "-2 "},
      {62, " 62 "},
      {123456789, " 123456789 "},
      {2147483647, " 2147483647 "},
      {-2147483647 - 1, "-2147483648 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatUsing, Picture) {
  static const FloatCase cases[] = {
      // Right-aligned in 7, a "0" before the point below 1.
      {0.0f, "   0.00"},
      {-0.0f, "   0.00"},
      {0.5f, "   0.50"},
      {-0.001f, "  -0.00"},
      {2.7f, "   2.70"},
      {-2.7f, "  -2.70"},
      {7.0f, "   7.00"},
      {-999.99f, "-999.99"},
      {1234.5f, "1234.50"},
      {9999.99f, "9999.99"},
      // Two decimals, halves away from zero, from the exact value.
      {0.125f, "   0.13"},
      {-0.125f, "  -0.13"},
      {0.375f, "   0.38"},
      {0.005f, "   0.00"},  // 0.00499999989: just below the half
      {2.675f, "   2.67"},  // 2.67499995...
      {1.005f, "   1.00"},  // 1.00499999...
      {0.0049f, "   0.00"},
      {1e-30f, "   0.00"},
      {std::numeric_limits<float>::denorm_min(), "   0.00"},
      // Up to 8 places: "%" and the whole rounded number.
      {9999.995f, "%10000.00"},  // 9999.9951171875 rounds up past the picture
      {12345.67f, "%12345.67"},
      {-1234.5f, "%-1234.50"},
      {-9999.995f, "%-10000.00"},
      {12345678.0f, "%12345678.00"},
      {-1234567.0f, "%-1234567.00"},
      // More: three digits, two decimals and an exponent.
      {123456789.0f, "% 123.46E+06"},  // the float is 123456792
      {-12345678.0f, "%-123.46E+05"},
      {1.2345678e20f, "% 123.46E+18"},
      {-1e9f, "%-100.00E+07"},
      {999995008.0f, "% 100.00E+07"},  // 999.995 rounds to 1000.00 and is renormalised
      {FLT_MAX, "% 340.28E+36"},
  };
  ExpectFormats(std::begin(cases), std::end(cases), FormatUsing);
}

}  // namespace
}  // namespace platform
