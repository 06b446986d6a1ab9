// The fast step and why it stores the program's floats.
//
// The program evaluates each formula in long double and stores the result as a float. Here the
// same formula, in the same order, is evaluated in double for every lane at once, together with
// a bound B on how far that double D can be from the long double L the program gets. If every
// real number within B of D rounds to one float, L rounds to it too (rounding is monotonic), and
// that float is stored; where one value of a lane's step is not sure, the lane's whole step is
// taken again by the program's arithmetic (lanes_exact.cpp). So a lane holds the program's bits
// whichever way its step went.
//
// The bound. Every input of a formula is exact in both evaluations (a float the step stored
// before, or a coefficient) except the sines and cosines: the program's come from the library,
// these from lane_sines_body.h, within kSineUncertainty of them (which also covers a difference
// d = theta2 - theta1 that the long double gives an ulp apart, and sin theta2 taken as
// sin theta1 cos d + cos theta1 sin d). A formula of sums and products with at most n roundings
// along any path from an input is within gamma_n M of its exact value, M the same formula over
// the inputs' absolute values with every difference made a sum; here n <= 6 in either
// precision, so D and L are both within 6.01 2^-53 M of the exact value, and the bound takes
// 8 2^-53 M, with M bounded through |sin|, |cos| <= 1. The uncertain sines (by e) move a numerator
// (a s - b t) + c (r s + g u) by at most e (|a| + |b| + 3 (|r| + |g|)) and a denominator K - R c c
// by 3 e |R|. A quotient n / d of values known within En and Ed is within
// (En + |n / d| Ed) / (|d| - Ed), taken only where |d| > 2 Ed, plus its own roundings. How a
// value and its bound give the float, or none, is Rounded's (lane_step_body.h): it takes only
// normal floats, so an exact zero (whose sign the two evaluations could give differently), an
// infinity, a NaN and a sine argument beyond kSineDomain all go the exact way, and the program's
// refusals (a stored infinity or NaN, a zero divisor, a sine beyond 2^31) are decided by its own
// arithmetic.
//
// tests/map_lanes_test.cpp holds every lane to simulation::IntegrateStep in every build of the
// step, with starts that make the exact way run (and fail when the bounds are left out), and
// tests/map_lane_sines_test.cpp checks the sines' distance from the library's.
#include "map/lanes.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "map/lane_vectors.h"
#include "map/lanes_exact.h"
#include "platform/arithmetic.h"
#include "simulation/model.h"

#define ONDREVI2_LANE_INLINE inline __attribute__((always_inline)) ONDREVI2_LANE_TARGET

namespace map {

// Two doubles a register: SSE2, which every x86-64 has, and WebAssembly SIMD where it is enabled;
// two lanes a pass, a register a value (more spill most of the step from sixteen registers).
namespace plain {
constexpr int kWidth = 2;
constexpr int kRegister = 2;
#define ONDREVI2_LANE_TARGET
#include "map/lane_sines_body.h"
#include "map/lane_step_body.h"
#undef ONDREVI2_LANE_TARGET
}  // namespace plain

#if defined(__x86_64__)
// Four doubles a register, for processors with AVX2. Neither build fuses a multiply and an add.
namespace avx2 {
constexpr int kWidth = 8;
constexpr int kRegister = 4;
#define ONDREVI2_LANE_TARGET __attribute__((target("avx2")))
#include "map/lane_sines_body.h"
#include "map/lane_step_body.h"
#undef ONDREVI2_LANE_TARGET
}  // namespace avx2

// Eight, for processors with AVX-512.
namespace avx512 {
constexpr int kWidth = 8;
constexpr int kRegister = 8;
// GCC would otherwise take some of the 512-bit operations (the conversions) in halves.
#if defined(__clang__)
#define ONDREVI2_LANE_TARGET __attribute__((target("avx512f,avx512dq")))
#else
#define ONDREVI2_LANE_TARGET __attribute__((target("avx512f,avx512dq,prefer-vector-width=512")))
#endif
#include "map/lane_sines_body.h"
#include "map/lane_step_body.h"
#undef ONDREVI2_LANE_TARGET
}  // namespace avx512
#endif

namespace {

LaneCode Widest() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) {
    return LaneCode::Avx512;
  }
  if (__builtin_cpu_supports("avx2")) return LaneCode::Avx2;
#endif
  return LaneCode::Plain;
}

}  // namespace

bool Supported(LaneCode code) {
  return code <= Widest();
}

StepSizes StepSizesFor(float stepSize) {
  using platform::StoreSingle;
  StepSizes sizes;
  sizes.stepSize = stepSize;
  sizes.halfStep = StoreSingle(stepSize / 2.0L);
  sizes.sixthStep = StoreSingle(stepSize / 6.0L);
  const float pi = StoreSingle(4.0L * std::atan(1.0L));
  sizes.twoPi = StoreSingle(2.0L * pi);
  return sizes;
}

void StepLanesWith(LaneCode code, Lanes& lanes, const StepSizes& sizes) {
  for (const bool failed : lanes.failed) lanes.redos.steps += failed ? 0 : 1;
#if defined(__x86_64__)
  if (code == LaneCode::Avx512) {
    avx512::Step(lanes, sizes);
    return;
  }
  if (code == LaneCode::Avx2) {
    avx2::Step(lanes, sizes);
    return;
  }
#endif
  (void)code;
  plain::Step(lanes, sizes);
}

void StepLanes(Lanes& lanes, const StepSizes& sizes) {
  static const LaneCode widest = Widest();
  StepLanesWith(widest, lanes, sizes);
}

}  // namespace map
