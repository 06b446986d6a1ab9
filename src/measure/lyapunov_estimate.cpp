#include "measure/lyapunov_estimate.h"

#include <cmath>
#include <numbers>

#include "platform/portable_math.h"

namespace measure {
namespace {

using simulation::State64;

// `angle` (in 0..2 pi, where the program keeps it) taken on from `last`: the frame's change the
// short way round.
double TakenOn(double last, double angle) {
  double change = angle - last;
  if (change > std::numbers::pi) change -= 2 * std::numbers::pi;
  if (change < -std::numbers::pi) change += 2 * std::numbers::pi;
  return last + change;
}

// sin and cos of a + d from those of a: for the small turn of half a frame by polynomials (to
// 1e-11 up to half a radian, and the linearisation needs far less), else by the library.
void Turned(double sinA, double cosA, double d, double& sinSum, double& cosSum) {
  double sinD = 0;
  double cosD = 0;
  if (std::fabs(d) < 0.5) {
    const double d2 = d * d;
    sinD = d * (1 - d2 / 6 * (1 - d2 / 20 * (1 - d2 / 42 * (1 - d2 / 72))));
    cosD = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30 * (1 - d2 / 56 * (1 - d2 / 90))));
  } else {
    const platform::PortableSineAndCosine of = platform::PortableSinCos(d);
    sinD = of.sine;
    cosD = of.cosine;
  }
  sinSum = sinA * cosD + cosA * sinD;
  cosSum = cosA * cosD - sinA * sinD;
}

simulation::AngleTrig TrigNear(const simulation::AngleTrig& near, const State64& from,
                               const State64& to) {
  simulation::AngleTrig t;
  Turned(near.sin1, near.cos1, to.theta1 - from.theta1, t.sin1, t.cos1);
  Turned(near.sin2, near.cos2, to.theta2 - from.theta2, t.sin2, t.cos2);
  return t;
}

State64 Of(const simulation::PendulumState& p) {
  return {p.theta1, p.omega1, p.theta2, p.omega2};
}

// a + f b, component by component.
State64 Plus(const State64& a, double f, const State64& b) {
  return {a.theta1 + f * b.theta1, a.omega1 + f * b.omega1, a.theta2 + f * b.theta2,
          a.omega2 + f * b.omega2};
}

double Length(const State64& v) {
  return std::sqrt(v.theta1 * v.theta1 + v.omega1 * v.omega1 + v.theta2 * v.theta2 +
                   v.omega2 * v.omega2);
}

}  // namespace

void LyapunovEstimate::Start(const simulation::PendulumState& pendulum,
                             const simulation::ModelCoefficients& coefficients) {
  *this = LyapunovEstimate{};
  running_ = true;
  at_ = Of(pendulum);
  linearAt_.emplace(coefficients, at_);
  // The direction in which the program's second pendulum starts apart from the first; any
  // direction turns into the most stretching one within seconds.
  tangent_ = {0, 1, 0, 0};
}

void LyapunovEstimate::Frame(const simulation::PendulumState& pendulum,
                             const simulation::ModelCoefficients& coefficients, double seconds) {
  if (!running_) return;
  const double h = seconds;
  // The new state with its angles taken on from the last (the program brings them into
  // 0..2 pi), and the cubic through both states with their rates at its middle.
  const State64 wrapped = Of(pendulum);
  State64 next = wrapped;
  next.theta1 = TakenOn(at_.theta1, wrapped.theta1);
  next.theta2 = TakenOn(at_.theta2, wrapped.theta2);
  const simulation::Linearization linearNext(coefficients, next);
  const State64 rateGap = Plus(linearAt_->Rates(), -1, linearNext.Rates());
  const State64 middle = Plus(Plus(State64{}, 0.5, Plus(at_, 1, next)), h / 8, rateGap);
  const simulation::Linearization linearMiddle(coefficients, middle,
                                               TrigNear(linearAt_->Trig(), at_, middle));

  const State64 k1 = linearAt_->Along(tangent_);
  const State64 k2 = linearMiddle.Along(Plus(tangent_, h / 2, k1));
  const State64 k3 = linearMiddle.Along(Plus(tangent_, h / 2, k2));
  const State64 k4 = linearNext.Along(Plus(tangent_, h, k3));
  State64 moved = Plus(tangent_, h / 6, k1);
  moved = Plus(moved, h / 3, k2);
  moved = Plus(moved, h / 3, k3);
  moved = Plus(moved, h / 6, k4);

  const double length = Length(moved);
  if (!(length > 0) || !std::isfinite(length)) {
    running_ = false;  // a state beyond the double range: no estimate from here
    return;
  }
  // The growths multiplied, their logarithm taken once a block (or before the product could
  // leave the double range).
  product_ *= length;
  if (product_ > 1e100 || product_ < 1e-100) {
    blockLog_ += platform::PortableLog(product_);
    product_ = 1;
  }
  blockSeconds_ += h;
  // A whisker short still counts: 500 frames of the single .02 make 9.99999978 s.
  if (blockSeconds_ >= kBlockSeconds * (1 - 1e-6)) {
    blockLog_ += platform::PortableLog(product_);
    product_ = 1;
    const double exponent = blockLog_ / blockSeconds_;
    logSum_ += blockLog_;
    seconds_ += blockSeconds_;
    blockSum_ += exponent;
    blockSquares_ += exponent * exponent;
    ++blocks_;
    blockLog_ = 0;
    blockSeconds_ = 0;
  }
  tangent_ = {moved.theta1 / length, moved.omega1 / length, moved.theta2 / length,
              moved.omega2 / length};
  at_ = wrapped;
  linearAt_.emplace(linearNext);  // the same angles on the circle as the wrapped ones
}

std::optional<ExponentEstimate> LyapunovEstimate::Estimate() const {
  if (!running_ || blocks_ < 2) return std::nullopt;
  const double n = static_cast<double>(blocks_);
  const double mean = blockSum_ / n;
  const double variance = std::fmax((blockSquares_ - n * mean * mean) / (n - 1), 0.0);
  const double logs = logSum_ + blockLog_ + platform::PortableLog(product_);
  return ExponentEstimate{logs / (seconds_ + blockSeconds_), std::sqrt(variance / n), blocks_};
}

}  // namespace measure
