// Sines and cosines of kWidth lanes at once, for the fast step's double arithmetic. lanes.cpp
// includes this once for each instruction set, inside a namespace of its own that defines
// kWidth (lanes a pass), kRegister (doubles a register), ONDREVI2_LANE_TARGET and
// ONDREVI2_LANE_INLINE (which is why there is no include guard).
//
// They are not the library's bits, only close to them: the fast step takes a sine or cosine
// as uncertain by kSineUncertainty and hands a value on only where that cannot change its float.
// The argument is reduced by pi/2 in three parts of 33 bits (k times the first two is exact for
// |k| < 2^20) and the remainder, within pi/4 and a few ulps, goes through the classic kernels of
// degree 13 and 14, whose own error is under 2^-58. The reduced argument is off by at most an
// ulp of it (2^-53) plus k times the part of pi/2 left out (under 2^-90 here), the kernels add
// under an ulp of their result (2^-53), so a result is within 2^-51 of the true value, and the
// library's is within an ulp of it (2^-52): 2^-50.4 apart at most. The fast step's other
// sines add to that (lanes.cpp): the argument theta2 - theta1 may be an ulp from the program's
// (2^-46 within kSineDomain), and sin theta2 = sin theta1 cos d + cos theta1 sin d is within
// 4 2^-51 + 2 2^-53 of the true value, plus 2^-47 for an inexact d. kSineUncertainty, 2^-44,
// is over three times the largest of these; tests/map_lane_sines_test.cpp measures the gaps.

using Bits = vec::LanesOf<kWidth>::Bits;
using Doubles = vec::LanesOf<kWidth>::Doubles;
using Floats = vec::LanesOf<kWidth>::Floats;
using Mask = vec::LanesOf<kWidth>::Mask;
using RegisterDoubles = vec::RegisterOf<kRegister>::Doubles;
using RegisterMask = vec::RegisterOf<kRegister>::Mask;
inline constexpr int kRegisters = kWidth / kRegister;

// Arguments up to this magnitude are taken here; a lane beyond it takes the exact step. Wrapped
// angles and their stages stay far inside it but for a pendulum blowing up.
inline constexpr double kSineDomain = 64;
// How far a sine or cosine the fast step uses may be from the program's.
inline constexpr double kSineUncertainty = 0x1p-44;

// pi/2 as the sum of three doubles of 33 significant bits each.
inline constexpr double kHalfPi1 = 1.57079632673412561417e+00;
inline constexpr double kHalfPi2 = 6.07710050630396597660e-11;
inline constexpr double kHalfPi3 = 2.02226624871116645580e-21;
inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// Added to a double below 2^51 in magnitude, it leaves the nearest whole number in the low bits
// of the sum (two's complement), and taken away again, that number as a double.
inline constexpr double kRoundingShift = 0x1.8p52;

struct SinesAndCosines {
  Doubles sine;
  Doubles cosine;
};

ONDREVI2_LANE_INLINE Doubles Abs(const Doubles& v) {
  return (Doubles)((Bits)v & 0x7fffffffffffffffu);
}

ONDREVI2_LANE_INLINE Doubles Select(const Mask& where, const Doubles& yes, const Doubles& no) {
  const Bits m = (Bits)where;
  return (Doubles)((m & (Bits)yes) | (~m & (Bits)no));
}

// The comparisons, register by register.
#define ONDREVI2_LANE_COMPARISON(Name, op)                             \
  ONDREVI2_LANE_INLINE Mask Name(const Doubles& a, const Doubles& b) { \
    RegisterDoubles x[kRegisters];                                     \
    RegisterDoubles y[kRegisters];                                     \
    RegisterMask m[kRegisters];                                        \
    std::memcpy(x, &a, sizeof a);                                      \
    std::memcpy(y, &b, sizeof b);                                      \
    for (int i = 0; i < kRegisters; ++i) m[i] = x[i] op y[i];          \
    Mask result;                                                       \
    std::memcpy(&result, m, sizeof result);                            \
    return result;                                                     \
  }
ONDREVI2_LANE_COMPARISON(Equal, ==)
ONDREVI2_LANE_COMPARISON(Less, <)
ONDREVI2_LANE_COMPARISON(LessOrEqual, <=)
#undef ONDREVI2_LANE_COMPARISON

// x in every lane, made in one register and copied (a vector wider than a register made from a
// scalar is put together in memory, lane by lane, and read back whole, which stalls).
ONDREVI2_LANE_INLINE Doubles Splat(double x) {
  const RegisterDoubles one = RegisterDoubles{} + x;
  RegisterDoubles parts[kRegisters];
  for (RegisterDoubles& part : parts) part = one;
  Doubles v;
  std::memcpy(&v, parts, sizeof v);
  return v;
}

ONDREVI2_LANE_INLINE Doubles KernelSine(const Doubles& r) {
  const Doubles z = r * r;
  const Doubles v = z * r;
  const Doubles p = 8.33333333332248946124e-03 +
                    z * (-1.98412698298579493134e-04 +
                         z * (2.75573137070700676789e-06 +
                              z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return r + v * (-1.66666666666666324348e-01 + z * p);
}

ONDREVI2_LANE_INLINE Doubles KernelCosine(const Doubles& r) {
  const Doubles z = r * r;
  const Doubles p =
      z * (4.16666666666666019037e-02 +
           z * (-1.38888888888741095749e-03 +
                z * (2.48015872894767294178e-05 +
                     z * (-2.75573143513906633035e-07 +
                          z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const Doubles half = 0.5 * z;
  const Doubles w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * p);
}

// The quarter turns k nearest to x / (pi/2) (in the low bits) and the remainder x - k pi/2.
ONDREVI2_LANE_INLINE void Reduce(const Doubles& x, Bits& quarter, Doubles& remainder) {
  const Doubles shifted = x * kTwoOverPi + kRoundingShift;
  const Doubles k = shifted - kRoundingShift;
  quarter = (Bits)shifted;
  remainder = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// Every bit set where the quarter is odd (a subtraction: SSE2 has no 64-bit comparison).
ONDREVI2_LANE_INLINE Mask Odd(const Bits& quarter) {
  return (Mask)(Bits{} - (quarter & 1u));
}

ONDREVI2_LANE_INLINE Doubles Negated(const Doubles& v, const Bits& sign) {
  return (Doubles)((Bits)v ^ sign);
}

// Within kSineDomain.
ONDREVI2_LANE_INLINE SinesAndCosines SineAndCosine(const Doubles& x) {
  Bits quarter;
  Doubles r;
  Reduce(x, quarter, r);
  const Doubles s = KernelSine(r);
  const Doubles c = KernelCosine(r);
  // sin(r + k pi/2) and cos(r + k pi/2) by the quarter: (s, c), (c, -s), (-s, -c), (-c, s).
  const Mask odd = Odd(quarter);
  const Bits sineSign = (quarter & 2u) << 62;
  const Bits cosineSign = ((quarter + 1u) & 2u) << 62;
  return {Negated(Select(odd, c, s), sineSign), Negated(Select(odd, s, c), cosineSign)};
}

ONDREVI2_LANE_INLINE Doubles Sine(const Doubles& x) {
  Bits quarter;
  Doubles r;
  Reduce(x, quarter, r);
  const Bits sign = (quarter & 2u) << 62;
  return Negated(Select(Odd(quarter), KernelCosine(r), KernelSine(r)), sign);
}
