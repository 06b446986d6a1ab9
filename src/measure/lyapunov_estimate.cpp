#include "measure/lyapunov_estimate.h"

#include <cmath>
#include <numbers>

#include "platform/errors.h"
#include "simulation/model.h"

namespace measure {
namespace {

// The four coordinates of the gap from `a` to `b`, each angle the short way round.
void Gap(const simulation::PendulumState& a, const simulation::PendulumState& b,
         long double gap[4]) {
  const long double turn = 2 * std::numbers::pi_v<long double>;
  gap[0] = std::remainder(static_cast<long double>(b.theta1) - a.theta1, turn);
  gap[1] = static_cast<long double>(b.omega1) - a.omega1;
  gap[2] = std::remainder(static_cast<long double>(b.theta2) - a.theta2, turn);
  gap[3] = static_cast<long double>(b.omega2) - a.omega2;
}

long double Norm(const long double gap[4]) {
  return std::sqrt(gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2] + gap[3] * gap[3]);
}

}  // namespace

void LyapunovEstimate::PlaceShadow(const simulation::PendulumState& pendulum,
                                   const long double gap[4]) {
  const long double scale = kShadowDistance / Norm(gap);
  shadow_ = pendulum;
  shadow_.theta1 = static_cast<float>(pendulum.theta1 + gap[0] * scale);
  shadow_.omega1 = static_cast<float>(pendulum.omega1 + gap[1] * scale);
  shadow_.theta2 = static_cast<float>(pendulum.theta2 + gap[2] * scale);
  shadow_.omega2 = static_cast<float>(pendulum.omega2 + gap[3] * scale);
}

void LyapunovEstimate::Start(const simulation::PendulumState& pendulum) {
  *this = LyapunovEstimate{};
  running_ = true;
  // The direction in which the program's second pendulum starts apart from the first; any
  // direction turns into the most stretching one within seconds.
  const long double first[4] = {0, 1, 0, 0};
  PlaceShadow(pendulum, first);
}

void LyapunovEstimate::Frame(const simulation::PendulumState& pendulum, double seconds) {
  if (!running_) return;
  try {
    simulation::IntegrateStep(shadow_);
  } catch (const platform::RuntimeError&) {
    running_ = false;  // the shadow left the single range: no estimate from here
    return;
  }
  long double gap[4];
  Gap(pendulum, shadow_, gap);
  const long double norm = Norm(gap);
  if (!(norm > 0) || !std::isfinite(norm)) {
    running_ = false;
    return;
  }
  const long double logGrowth = std::log(norm / kShadowDistance);
  logSum_ += logGrowth;
  seconds_ += seconds;
  blockLog_ += logGrowth;
  blockSeconds_ += seconds;
  // A whisker short still counts: 500 frames of the single .02 make 9.99999978 s.
  if (blockSeconds_ >= kBlockSeconds * (1 - 1e-6)) {
    const long double exponent = blockLog_ / blockSeconds_;
    blockSum_ += exponent;
    blockSquares_ += exponent * exponent;
    ++blocks_;
    blockLog_ = 0;
    blockSeconds_ = 0;
  }
  PlaceShadow(pendulum, gap);
}

std::optional<ExponentEstimate> LyapunovEstimate::Estimate() const {
  if (!running_ || blocks_ < 2) return std::nullopt;
  const long double n = static_cast<long double>(blocks_);
  const long double mean = blockSum_ / n;
  const long double variance = std::fmax((blockSquares_ - n * mean * mean) / (n - 1), 0.0L);
  return ExponentEstimate{static_cast<double>(logSum_ / seconds_),
                          static_cast<double>(std::sqrt(variance / n)), blocks_};
}

}  // namespace measure
