#include "platform/portable_math.h"

#include <cmath>

namespace platform {
namespace {

// pi / 2 in three parts, the first two with trailing zeros, so that k times each is exact for
// the k of |x| below 2^19 (Cody and Waite's reduction, with fdlibm's constants).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kLn2 = 6.93147180559945309417e-01;

// Taylor series on |x| <= pi / 4, to x^17 and x^18: the first term left out is below 1e-19.
double SinNear0(double x) {
  constexpr double kCoefficients[] = {
      1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0,
      1.0 / 362880.0,          -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0};
  const double x2 = x * x;
  double sum = 0;
  for (const double c : kCoefficients) sum = sum * x2 + c;
  return x + x * x2 * sum;
}

double CosNear0(double x) {
  constexpr double kCoefficients[] = {-1.0 / 6402373705728000.0,
                                      1.0 / 20922789888000.0,
                                      -1.0 / 87178291200.0,
                                      1.0 / 479001600.0,
                                      -1.0 / 3628800.0,
                                      1.0 / 40320.0,
                                      -1.0 / 720.0,
                                      1.0 / 24.0,
                                      -1.0 / 2.0};
  const double x2 = x * x;
  double sum = 0;
  for (const double c : kCoefficients) sum = sum * x2 + c;
  return 1 + x2 * sum;
}

}  // namespace

PortableSineAndCosine PortableSinCos(double x) {
  const double k = std::nearbyint(x * kTwoOverPi);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double s = SinNear0(r);
  const double c = CosNear0(r);
  switch (static_cast<long long>(k) & 3) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

double PortableLog(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [0.5, 1): exact
  if (m < 0.70710678118654752) {
    m *= 2;
    --exponent;
  }
  // ln m = 2 atanh(s) = 2 (s + s^3 / 3 + s^5 / 5 + ...), s = (m - 1) / (m + 1), |s| < 0.172
  const double s = (m - 1) / (m + 1);
  const double s2 = s * s;
  double sum = 0;
  for (int n = 25; n >= 3; n -= 2) sum = sum * s2 + 1.0 / n;
  return exponent * kLn2 + 2 * (s + s * s2 * sum);
}

}  // namespace platform
