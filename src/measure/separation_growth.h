// How fast two pendulums part, from the separation after each frame of one start:
//
// - The horizon: the time of the first frame whose separation is above
//   simulation::kPartedSeparation. Prediction of the one pendulum from the other ends there.
// - The exponential phase: from the first frame whose separation is more than kPastLinearGrowth
//   times what the first frame's growth, continued in a straight line, gives by then (the first
//   frame's separation over its time, times the time; the linear growth from 0 is over), to the
//   horizon, or to the latest frame while the horizon has not come. A horizon that comes first
//   leaves the start without one: the separation never outgrew its linear growth.
// - Over that phase, the least-squares line of the natural logarithm of the separation against
//   time (frames whose separation is 0, which has none, left out). Its slope is the finite-time
//   Lyapunov exponent, per second: the separation grows by e^slope each second. Its uncertainty
//   is the slope's standard error from the points' scatter about the line; the points are not
//   independent (the separation swings with the pendulums), so it is a lower bound.
#pragma once

#include <cstdint>
#include <optional>

namespace measure {

inline constexpr double kPastLinearGrowth = 2;

struct GrowthLine {
  double slope = 0;                   // per second
  double intercept = 0;               // the line's natural logarithm of the separation at time 0
  std::optional<double> uncertainty;  // from three points on
  double fromSeconds = 0;             // the first and the last frame fitted
  double toSeconds = 0;
  std::int64_t points = 0;
};

class SeparationGrowth {
 public:
  // The pendulums start again: what was measured is forgotten.
  void Start();
  // The separation after a frame at `seconds` from the start (not before the previous frame's).
  void Add(double seconds, float separation);

  // From two points of different times on.
  std::optional<GrowthLine> Line() const;
  std::optional<double> HorizonSeconds() const { return horizon_; }
  // The largest separation since the start, 0 before its first frame.
  float MaxSeparation() const { return maxSeparation_; }

 private:
  enum class Phase { Linear, Exponential, Done };

  Phase phase_ = Phase::Linear;
  bool first_ = true;
  std::optional<double> linearRate_;  // separation per second of the first frame
  std::optional<double> horizon_;
  float maxSeparation_ = 0;
  // Running means and co-moments (Welford) of time and log separation over the phase.
  std::int64_t points_ = 0;
  double from_ = 0;
  double to_ = 0;
  double meanT_ = 0;
  double meanY_ = 0;
  double ctt_ = 0;
  double cty_ = 0;
  double cyy_ = 0;
};

}  // namespace measure
