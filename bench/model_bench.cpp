// Cost of the model: the checked rates and step of the program beside a bare float step of the
// same equations (no checks, no stores through the checked path, sinf/cosf), and the checked step
// with its sines taken in long double (sinl/cosl) instead of double, to weigh that choice.
// Ratios come from one run, e.g. taskset -c 7 ./ondrevi2_bench --benchmark_filter=Model
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace {

using simulation::state;

// Rebuilds the shared state, so no benchmark inherits the motion of the one before. The order
// matters: twoPi is derived from the stored pi, and the two step fractions from the parameters,
// here 0.02 / 2 = 0.01 and 0.02 / 6 = 0.00333.
void SetDefaults() {
  state = simulation::SimulationState{};
  state.pi = platform::StoreSingle(4.0L * std::atan(1.0L));
  state.twoPi = platform::StoreSingle(2.0L * state.pi);
  state.parameters = {1, 2, 1, 0.5f, 0.02f};
  state.halfStep = platform::StoreSingle(state.parameters.stepSize / 2.0L);
  state.sixthStep = platform::StoreSingle(state.parameters.stepSize / 6.0L);
  simulation::ComputeCoefficients();
  state.trajectoryA = {};
  state.trajectoryA.omega1 = 7;
}

// ---- The bare step: plain floats throughout
// ------------------------------------------------------

struct Bare {
  // Holds either a state or its rates of change: in a state t is an angle and w its angular
  // velocity, in rates the t fields carry velocities and the w fields accelerations.
  float t1, w1, t2, w2;
};

// Each acceleration is a numerator over a denominator, both built from the precomputed
// coefficients; the velocities pass straight through as the rates of the angles.
Bare BareRates(const Bare& y) {
  const simulation::ModelCoefficients& k = state.coefficients;
  const float d = y.t2 - y.t1;
  const float s = sinf(d);
  const float c = cosf(d);
  const float s1 = sinf(y.t1);
  const float s2 = sinf(y.t2);
  const float n1 =
      (k.m2L1L2 * s * y.w2 * y.w2 - k.mtgL1 * s1) + c * (k.m2L1L1 * s * y.w1 * y.w1 + k.m2gL1 * s2);
  const float d1 = k.mtL1L1 - k.m2L1L1 * c * c;
  const float n2 = (-k.m2L1L2 * s * y.w1 * y.w1 - k.m2gL2 * s2) +
                   c * (-k.reducedL2L2 * s * y.w2 * y.w2 + k.m2gL2 * s1);
  const float d2 = k.m2L2L2 - k.reducedL2L2 * c * c;
  return {y.w1, n1 / d1, y.w2, n2 / d2};
}

// Starts from y and follows the slopes k for a time h; the result is a trial state for the next
// evaluation, and y itself stays as it was.
Bare Moved(const Bare& y, float h, const Bare& k) {
  return {h * k.t1 + y.t1, h * k.w1 + y.w1, h * k.t2 + y.t2, h * k.w2 + y.w2};
}

float BareWrap(float x) {
  while (x < 0) x += state.twoPi;
  while (x > state.twoPi) x -= state.twoPi;
  return x;
}

// A classical fourth-order Runge-Kutta step: slopes at the start, twice at the middle and once at
// the end. All four are taken before y is written, since each trial state starts from the old y.
void BareStep(Bare& y) {
  const float h = state.halfStep;
  const Bare k1 = BareRates(y);
  const Bare k2 = BareRates(Moved(y, h, k1));
  const Bare k3 = BareRates(Moved(y, h, k2));
  const Bare k4 = BareRates(Moved(y, state.parameters.stepSize, k3));
  const float e = state.sixthStep;
  // The weights are 1, 2, 2, 1 over six. With all four slopes at 7 the sum is 42, and 42 x 0.02 /
  // 6 moves the angle by 0.14.
  y.t1 = BareWrap(((k2.t1 + k3.t1) * 2 + k1.t1 + k4.t1) * e + y.t1);
  y.w1 = ((k2.w1 + k3.w1) * 2 + k1.w1 + k4.w1) * e + y.w1;
  y.t2 = BareWrap(((k2.t2 + k3.t2) * 2 + k1.t2 + k4.t2) * e + y.t2);
  y.w2 = ((k2.w2 + k3.w2) * 2 + k1.w2 + k4.w2) * e + y.w2;
}

// ---- The checked step with long double sines
// -----------------------------------------------------

long double SineL(long double x) {
  // Magnitudes beyond 2^31 raise the error before any sine is taken; 2^31 itself still passes.
  if (std::fabs(x) > 0x1p31L) platform::RaiseError(platform::kIllegalFunctionCall);
  return sinl(x);
}
long double CosineL(long double x) {
  if (std::fabs(x) > 0x1p31L) platform::RaiseError(platform::kIllegalFunctionCall);
  return cosl(x);
}

// Has the formulas of BareRates, but keeps the intermediate values in long double and narrows only
// the two finished quotients, through Divide and StoreSingle.
Bare CheckedRatesL(const Bare& y) {
  using platform::Divide;
  using platform::StoreSingle;
  const simulation::ModelCoefficients& k = state.coefficients;
  // Widening one operand first makes the subtraction itself long double; two floats could be
  // rounded before the sine sees their difference.
  const long double d = static_cast<long double>(y.t2) - y.t1;
  const long double s = SineL(d);
  const long double c = CosineL(d);
  const long double s1 = SineL(y.t1);
  const long double s2 = SineL(y.t2);
  const long double n1 =
      (k.m2L1L2 * s * y.w2 * y.w2 - k.mtgL1 * s1) + c * (k.m2L1L1 * s * y.w1 * y.w1 + k.m2gL1 * s2);
  const long double d1 = k.mtL1L1 - k.m2L1L1 * c * c;
  const float dw1 = StoreSingle(Divide(n1, d1));
  const long double n2 = (-k.m2L1L2 * s * y.w1 * y.w1 - k.m2gL2 * s2) +
                         c * (-k.reducedL2L2 * s * y.w2 * y.w2 + k.m2gL2 * s1);
  const long double d2 = k.m2L2L2 - k.reducedL2L2 * c * c;
  return {y.w1, dw1, y.w2, StoreSingle(Divide(n2, d2))};
}

// The cast carries product and sum in long double, so each component is rounded to float once, at
// the store.
Bare CheckedMoved(const Bare& y, float h, const Bare& k) {
  using platform::StoreSingle;
  return {StoreSingle(static_cast<long double>(h) * k.t1 + y.t1),
          StoreSingle(static_cast<long double>(h) * k.w1 + y.w1),
          StoreSingle(static_cast<long double>(h) * k.t2 + y.t2),
          StoreSingle(static_cast<long double>(h) * k.w2 + y.w2)};
}

// Adds the slopes in the same order as BareStep, the middle pair first; widening k2 makes the
// whole sum long double until the store.
float CheckedCombine(float k1, float k2, float k3, float k4, float x) {
  return platform::StoreSingle(
      (((static_cast<long double>(k2) + k3) * 2 + k1) + k4) * state.sixthStep + x);
}

// Follows the stages of BareStep, so the two differ in checks and precision, not in the number of
// evaluations. Only the angles are wrapped.
void CheckedStepL(Bare& y) {
  const float h = state.halfStep;
  const Bare k1 = CheckedRatesL(y);
  const Bare k2 = CheckedRatesL(CheckedMoved(y, h, k1));
  const Bare k3 = CheckedRatesL(CheckedMoved(y, h, k2));
  const Bare k4 = CheckedRatesL(CheckedMoved(y, state.parameters.stepSize, k3));
  y.t1 = simulation::WrapAngle(CheckedCombine(k1.t1, k2.t1, k3.t1, k4.t1, y.t1));
  y.w1 = CheckedCombine(k1.w1, k2.w1, k3.w1, k4.w1, y.w1);
  y.t2 = simulation::WrapAngle(CheckedCombine(k1.t2, k2.t2, k3.t2, k4.t2, y.t2));
  y.w2 = CheckedCombine(k1.w2, k2.w2, k3.w2, k4.w2, y.w2);
}

// ---- Benchmarks
// ----------------------------------------------------------------------------------

void BM_ModelComputeDerivatives(benchmark::State& bench) {
  SetDefaults();
  float theta1 = 0.3f;
  for (auto _ : bench) {
    const simulation::PendulumRates r = simulation::ComputeDerivatives(theta1, 6.5f, 1.2f, -0.7f);
    benchmark::DoNotOptimize(r);
    // The next angle depends on this result, which chains the calls and keeps the compiler from
    // computing one constant call outside the loop.
    theta1 = r.dOmega1 > 0 ? 0.3f : 0.31f;
  }
}
BENCHMARK(BM_ModelComputeDerivatives);

void BM_ModelIntegrateStep(benchmark::State& bench) {
  SetDefaults();
  for (auto _ : bench) {
    simulation::IntegrateStep(state.trajectoryA);
    benchmark::DoNotOptimize(state.trajectoryA);
  }
}
BENCHMARK(BM_ModelIntegrateStep);

void BM_ModelIntegrateStepLongDoubleSines(benchmark::State& bench) {
  SetDefaults();
  // The same start as trajectoryA after SetDefaults, so the step benchmarks follow the same
  // motion.
  Bare y{0, 7, 0, 0};
  for (auto _ : bench) {
    CheckedStepL(y);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_ModelIntegrateStepLongDoubleSines);

void BM_ModelBareFloatStep(benchmark::State& bench) {
  SetDefaults();
  Bare y{0, 7, 0, 0};
  for (auto _ : bench) {
    BareStep(y);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_ModelBareFloatStep);

void BM_ModelWrapAngle(benchmark::State& bench) {
  SetDefaults();
  // Just below zero, just over one turn, the largest float under 2^27 (134217720), and -2^27; the
  // benchmark's argument is the index.
  const float angles[] = {-0.1f, 6.5f, 0x1.fffffep26f, -0x1p27f};
  float angle = angles[bench.range(0)];
  for (auto _ : bench) {
    // Makes the compiler assume the angle may have changed, so the call cannot be moved out of the
    // loop.
    benchmark::DoNotOptimize(angle);
    benchmark::DoNotOptimize(simulation::WrapAngle(angle));
  }
}
BENCHMARK(BM_ModelWrapAngle)->DenseRange(0, 3);

}  // namespace
