// The fast step over the lanes, kWidth at a time (lanes.cpp says why it stores the program's
// floats). lanes.cpp
// includes this once for each instruction set, inside a namespace of its own, after
// lane_sines_body.h.

// At most six roundings of 2^-53 (or 2^-64 in long double) in a formula: gamma_6 < 6.01 2^-53,
// with room for the roundings of the bound itself.
inline constexpr double kFormulaRounding = 8 * 0x1p-53;
// The Runge-Kutta combination's own six roundings, likewise.
inline constexpr double kCombinationRounding = 8 * 0x1p-53;

// The stage values of the lanes, each a float, widened (exactly).
struct Stage {
  Doubles theta1;
  Doubles omega1;
  Doubles theta2;
  Doubles omega2;
};

struct Rates {
  Doubles dOmega1;
  Doubles dOmega2;
};

// The lanes' coefficients, and the parts of the rates' bounds that depend on nothing else.
struct Model {
  Doubles m2gL1;
  Doubles m2gL2;
  Doubles mtgL1;
  Doubles m2L1L1;
  Doubles m2L1L2;
  Doubles m2L2L2;
  Doubles mtL1L1;
  Doubles reducedL2L2;
  // A numerator (a s - b t) + c (r s + g u) is within
  //   gamma (|a| + |b| + |r| + |g|) + e (|a| + |b| + 3 (|r| + |g|))
  // of the long double one (|s|, |c|, |t|, |u| <= 1): for dOmega1 a = m2L1L2 w2^2,
  // b = mtgL1, r = m2L1L1 w1^2, g = m2gL1, so the bound is
  //   n1ByOmega2 w2^2 + n1ByOmega1 w1^2 + n1Rest, and n2 likewise.
  Doubles n1ByOmega2;
  Doubles n1ByOmega1;
  Doubles n1Rest;
  Doubles n2ByOmega1;
  Doubles n2ByOmega2;
  Doubles n2Rest;
  // A denominator K - R c c is within gamma (|K| + |R|) + 3 e |R|.
  Doubles d1Bound;
  Doubles d2Bound;
};

// Exact.
ONDREVI2_LANE_INLINE Doubles Widened(const Floats& v) {
  return __builtin_convertvector(v, Doubles);
}

ONDREVI2_LANE_INLINE Doubles Loaded(const PerLane<float>& values, int first) {
  Floats v;
  std::memcpy(&v, values.data() + first, sizeof v);
  return Widened(v);
}

ONDREVI2_LANE_INLINE void Store(const Doubles& v, PerLane<float>& values, int first) {
  const Floats narrow = __builtin_convertvector(v, Floats);
  std::memcpy(values.data() + first, &narrow, sizeof narrow);
}

ONDREVI2_LANE_INLINE bool Any(const Mask& m) {
  std::uint64_t words[kWidth];
  std::memcpy(words, &m, sizeof words);
  std::uint64_t any = 0;
  for (const std::uint64_t word : words) any |= word;
  return any != 0;
}

ONDREVI2_LANE_INLINE Model ModelOf(const PerLane<simulation::ModelCoefficients>& coefficients,
                                   int first) {
  Model m;
  for (int l = 0; l < kWidth; ++l) {
    const simulation::ModelCoefficients& k = coefficients[first + l];
    m.m2gL1[l] = k.m2gL1;
    m.m2gL2[l] = k.m2gL2;
    m.mtgL1[l] = k.mtgL1;
    m.m2L1L1[l] = k.m2L1L1;
    m.m2L1L2[l] = k.m2L1L2;
    m.m2L2L2[l] = k.m2L2L2;
    m.mtL1L1[l] = k.mtL1L1;
    m.reducedL2L2[l] = k.reducedL2L2;
  }
  constexpr double g = kFormulaRounding;
  constexpr double e = kSineUncertainty;
  m.n1ByOmega2 = (g + e) * Abs(m.m2L1L2);
  m.n1ByOmega1 = (g + 3 * e) * Abs(m.m2L1L1);
  m.n1Rest = (g + e) * Abs(m.mtgL1) + (g + 3 * e) * Abs(m.m2gL1);
  m.n2ByOmega1 = (g + e) * Abs(m.m2L1L2);
  m.n2ByOmega2 = (g + 3 * e) * Abs(m.reducedL2L2);
  m.n2Rest = (g + e) * Abs(m.m2gL2) + (g + 3 * e) * Abs(m.m2gL2);
  m.d1Bound = g * (Abs(m.mtL1L1) + Abs(m.m2L1L1)) + 3 * e * Abs(m.m2L1L1);
  m.d2Bound = g * (Abs(m.m2L2L2) + Abs(m.reducedL2L2)) + 3 * e * Abs(m.reducedL2L2);
  return m;
}

// The step's sizes in every lane.
struct Sizes {
  Doubles stepSize;
  Doubles halfStep;
  Doubles sixthStep;
  Doubles sixthStepSize;  // |sixthStep|
  Doubles twoPi;
};

ONDREVI2_LANE_INLINE Sizes SizesOf(const StepSizes& sizes) {
  return {Splat(sizes.stepSize), Splat(sizes.halfStep), Splat(sizes.sixthStep),
          Splat(std::fabs(static_cast<double>(sizes.sixthStep))), Splat(sizes.twoPi)};
}

// What the step learns of the lanes as it goes: where every value so far is sure.
struct Progress {
  Mask sure;
};

// The float f every number within `bound` of `value` rounds to (widened), where there is one:
// where not, the lane is not sure. f is taken as value rounded to 24 significant bits by
// Veltkamp's splitting (value times 2^29 + 1, less the difference of that and value), which
// leaves the exact remainder value - f and needs no conversion. With a = |value - f| + bound,
// every number within a of f rounds to f if a is below half the spacing of the floats at
// |f| - a, 2^(E - 24) for the exponent E of a number below that (|value| - 2 a is); at the
// bottom of a binade that is half the spacing below f too. Only normal floats are taken, which
// leaves out every zero (whose sign is the long double's to give), every infinity (the program
// refuses it: the exact way flags the lane), the subnormals (spaced otherwise) and NaNs. The
// bounds have room for the rounding of a and of |value| - 2 a.
ONDREVI2_LANE_INLINE Doubles Rounded(const Doubles& value, const Doubles& bound,
                                     Progress& progress) {
  const Doubles scaled = value * 536870913.0;  // 2^29 + 1
  const Doubles nearest = scaled - (scaled - value);
  const Doubles size = Abs(value);
  const Doubles apart = Abs(value - nearest) + bound;
  const Doubles lowEnd = size - 2.0 * apart;
  const Doubles room = (Doubles)((Bits)lowEnd & 0x7ff0000000000000u) * 0x1p-24;
  progress.sure &=
      Less(apart, room) & LessOrEqual(size, Splat(FLT_MAX)) & LessOrEqual(Splat(FLT_MIN), size);
  return nearest;
}

// n / d given the bounds of both, taken only where |d| > 2 Ed: then |n / d - nL / dL| is at most
// (En + |n / d| Ed) / (|d| - Ed) < (En + |n / d| Ed) 2 / |d|. The quotient is n times 1 / d, two
// roundings; with the long double division's one, 4 2^-53 |q| covers them.
ONDREVI2_LANE_INLINE Doubles QuotientRounded(const Doubles& n, const Doubles& nBound,
                                             const Doubles& d, const Doubles& dBound,
                                             Progress& progress) {
  const Doubles inverse = 1.0 / d;
  const Doubles q = n * inverse;
  progress.sure &= Less(2.0 * dBound, Abs(d));
  const Doubles size = Abs(q);
  return Rounded(q, (nBound + size * dBound) * (2.0 * Abs(inverse)) + size * 0x1p-51, progress);
}

ONDREVI2_LANE_INLINE Rates RatesOf(const Stage& x, const Model& k, Progress& progress) {
  const Doubles delta = x.theta2 - x.theta1;
  const Doubles domain = Splat(kSineDomain);
  progress.sure &= LessOrEqual(Abs(delta), domain) & LessOrEqual(Abs(x.theta1), domain);
  const SinesAndCosines ofDelta = SineAndCosine(delta);
  const Doubles& s = ofDelta.sine;
  const Doubles& c = ofDelta.cosine;
  const SinesAndCosines ofTheta1 = SineAndCosine(x.theta1);
  const Doubles& sinTheta1 = ofTheta1.sine;
  const Doubles sinTheta2 = sinTheta1 * c + ofTheta1.cosine * s;
  const Doubles& omega1 = x.omega1;
  const Doubles& omega2 = x.omega2;
  const Doubles omega1Squared = omega1 * omega1;
  const Doubles omega2Squared = omega2 * omega2;

  // The program's formulas, in its order.
  const Doubles n1 = (k.m2L1L2 * s * omega2 * omega2 - k.mtgL1 * sinTheta1) +
                     c * (k.m2L1L1 * s * omega1 * omega1 + k.m2gL1 * sinTheta2);
  const Doubles d1 = k.mtL1L1 - k.m2L1L1 * c * c;
  const Doubles n2 = (-k.m2L1L2 * s * omega1 * omega1 - k.m2gL2 * sinTheta2) +
                     c * (-k.reducedL2L2 * s * omega2 * omega2 + k.m2gL2 * sinTheta1);
  const Doubles d2 = k.m2L2L2 - k.reducedL2L2 * c * c;

  const Doubles n1Bound = k.n1ByOmega2 * omega2Squared + k.n1ByOmega1 * omega1Squared + k.n1Rest;
  const Doubles n2Bound = k.n2ByOmega1 * omega1Squared + k.n2ByOmega2 * omega2Squared + k.n2Rest;
  return {QuotientRounded(n1, n1Bound, d1, k.d1Bound, progress),
          QuotientRounded(n2, n2Bound, d2, k.d2Bound, progress)};
}

// x + fraction * rate; the product of two floats is exact in both precisions.
ONDREVI2_LANE_INLINE Doubles Advanced(const Doubles& x, const Doubles& fraction,
                                      const Doubles& rate, Progress& progress) {
  const Doubles product = rate * fraction;
  return Rounded(product + x, kFormulaRounding * (Abs(product) + Abs(x)), progress);
}

// The state moved by `fraction` along the rates (the angles' rates are the omegas of `along`).
ONDREVI2_LANE_INLINE Stage Moved(const Stage& x, const Doubles& f, const Stage& along,
                                 const Rates& k, Progress& progress) {
  return {Advanced(x.theta1, f, along.omega1, progress), Advanced(x.omega1, f, k.dOmega1, progress),
          Advanced(x.theta2, f, along.omega2, progress),
          Advanced(x.omega2, f, k.dOmega2, progress)};
}

ONDREVI2_LANE_INLINE Doubles Combined(const Doubles& k1, const Doubles& k2, const Doubles& k3,
                                      const Doubles& k4, const Doubles& x, const Sizes& sizes,
                                      Progress& progress) {
  const Doubles sum = ((k2 + k3) * 2.0 + k1) + k4;
  const Doubles magnitude =
      (((Abs(k2) + Abs(k3)) * 2.0 + Abs(k1)) + Abs(k4)) * sizes.sixthStepSize + Abs(x);
  return Rounded(sum * sizes.sixthStep + x, kCombinationRounding * magnitude, progress);
}

ONDREVI2_LANE_INLINE Doubles Wrapped(const Doubles& angle, const Doubles& twoPiInLanes,
                                     float twoPi) {
  const Mask outside = ~(LessOrEqual(Doubles{}, angle) & LessOrEqual(angle, twoPiInLanes));
  if (!Any(outside)) return angle;
  Doubles wrapped = angle;
  for (int l = 0; l < kWidth; ++l) {
    if (outside[l] != 0) {
      wrapped[l] = simulation::WrapAngleBy(static_cast<float>(angle[l]), twoPi);
    }
  }
  return wrapped;
}

// Lanes first .. first + kWidth - 1.
ONDREVI2_LANE_INLINE void StepPass(Lanes& lanes, int first, const Sizes& h,
                                   const StepSizes& sizes) {
  const Model k = ModelOf(lanes.coefficients, first);
  Progress progress{~Mask{}};
  const Stage x{Loaded(lanes.theta1, first), Loaded(lanes.omega1, first),
                Loaded(lanes.theta2, first), Loaded(lanes.omega2, first)};
  const Rates k1 = RatesOf(x, k, progress);
  const Stage x2 = Moved(x, h.halfStep, x, k1, progress);
  const Rates k2 = RatesOf(x2, k, progress);
  const Stage x3 = Moved(x, h.halfStep, x2, k2, progress);
  const Rates k3 = RatesOf(x3, k, progress);
  const Stage x4 = Moved(x, h.stepSize, x3, k3, progress);
  const Rates k4 = RatesOf(x4, k, progress);
  // The rates of the angles are the stages' angular velocities.
  const Doubles theta1 = Combined(x.omega1, x2.omega1, x3.omega1, x4.omega1, x.theta1, h, progress);
  const Doubles omega1 =
      Combined(k1.dOmega1, k2.dOmega1, k3.dOmega1, k4.dOmega1, x.omega1, h, progress);
  const Doubles theta2 = Combined(x.omega2, x2.omega2, x3.omega2, x4.omega2, x.theta2, h, progress);
  const Doubles omega2 =
      Combined(k1.dOmega2, k2.dOmega2, k3.dOmega2, k4.dOmega2, x.omega2, h, progress);
  Store(Wrapped(theta1, h.twoPi, sizes.twoPi), lanes.theta1, first);
  Store(omega1, lanes.omega1, first);
  Store(Wrapped(theta2, h.twoPi, sizes.twoPi), lanes.theta2, first);
  Store(omega2, lanes.omega2, first);
  // A lane that has failed keeps its flag whatever its values became; every other lane that is
  // not sure takes its step again the exact way, which also decides whether it fails.
  Mask redo = ~progress.sure;
  for (int i = 0; i < kWidth; ++i) {
    if (lanes.failed[first + i]) redo[i] = 0;
  }
  if (!Any(redo)) return;
  for (int i = 0; i < kWidth; ++i) {
    if (redo[i] == 0) continue;
    const int l = first + i;
    const exact::LaneState start{static_cast<float>(x.theta1[i]), static_cast<float>(x.omega1[i]),
                                 static_cast<float>(x.theta2[i]), static_cast<float>(x.omega2[i])};
    bool failed = false;
    const exact::LaneState next = exact::Stepped(start, lanes.coefficients[l], sizes, failed);
    lanes.theta1[l] = next.theta1;
    lanes.omega1[l] = next.omega1;
    lanes.theta2[l] = next.theta2;
    lanes.omega2[l] = next.omega2;
    lanes.failed[l] = failed;
    ++lanes.redos.redone;
  }
}

ONDREVI2_LANE_TARGET void Step(Lanes& lanes, const StepSizes& sizes) {
  const Sizes h = SizesOf(sizes);
  for (int first = 0; first < kLanes; first += kWidth) StepPass(lanes, first, h, sizes);
}
