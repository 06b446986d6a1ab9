/*
 * Fits the growth line without storing frames: each frame updates running means and co-moments,
 * and the line is worked out from them on demand.
 */
#include "measure/separation_growth.h"

#include <algorithm>
#include <cmath>

#include "simulation/separation.h"

namespace measure {

void SeparationGrowth::Start() {
  *this = SeparationGrowth{};
}

void SeparationGrowth::Add(double seconds, float separation) {
  maxSeparation_ = std::max(maxSeparation_, separation);
  if (first_) {
    first_ = false;
    if (seconds > 0) linearRate_ = separation / seconds;
  }
  const bool parted = separation > simulation::kPartedSeparation;
  if (parted && !horizon_) horizon_ = seconds;
  // If the first frame has 0.001 at 0.01 s, the rate is 0.1 per second; at 0.05 s the bar is 2 x
  // 0.1 x 0.05 = 0.01, so 0.012 begins the phase, and that frame is already fitted below.
  if (phase_ == Phase::Linear && linearRate_ &&
      separation > kPastLinearGrowth * *linearRate_ * seconds) {
    phase_ = Phase::Exponential;
  }
  if (phase_ == Phase::Exponential && separation > 0) {
    const double y = std::log(static_cast<double>(separation));
    if (points_ == 0) from_ = seconds;
    to_ = seconds;
    ++points_;
    const double n = static_cast<double>(points_);
    const double dt = seconds - meanT_;
    const double dy = y - meanY_;
    meanT_ += dt / n;
    meanY_ += dy / n;
    ctt_ += dt * (seconds - meanT_);
    cty_ += dt * (y - meanY_);
    cyy_ += dy * (y - meanY_);
  }
  // Set last, so that the horizon's own frame still counts in the fit.
  if (parted) phase_ = Phase::Done;
}

std::optional<GrowthLine> SeparationGrowth::Line() const {
  if (points_ < 2 || !(ctt_ > 0)) return std::nullopt;
  GrowthLine line;
  line.slope = cty_ / ctt_;
  line.intercept = meanY_ - line.slope * meanT_;
  if (points_ >= 3) {
    // Rounding can push the residual sum of a near-perfect line below 0, where the square root
    // would give NaN.
    const double residuals = std::max(0.0, cyy_ - line.slope * cty_);
    line.uncertainty = std::sqrt(residuals / static_cast<double>(points_ - 2) / ctt_);
  }
  line.fromSeconds = from_;
  line.toSeconds = to_;
  line.points = points_;
  return line;
}

}  // namespace measure
