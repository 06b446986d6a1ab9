#include "map/cell_pair.h"

#include <cmath>
#include <numbers>

#include "platform/errors.h"
#include "simulation/restart_values.h"
#include "simulation/separation.h"

namespace map {
namespace {

constexpr double kPi = std::numbers::pi;

// The shorter way round between two angles of [0, 2 pi].
double AngleBetween(float a, float b) {
  const double d = std::fabs(static_cast<double>(a) - b);
  return d > kPi ? 2 * kPi - d : d;
}

void PlaceLane(Lanes& lanes, int l, const CellStart& start, float omega1,
               const simulation::ModelCoefficients& coefficients) {
  lanes.theta1[l] = start.theta1;
  lanes.theta2[l] = start.theta2;
  lanes.omega1[l] = omega1;
  lanes.omega2[l] = 0;
  lanes.coefficients[l] = coefficients;
  lanes.failed[l] = false;
}

simulation::PendulumState PendulumIn(const Lanes& lanes, int l) {
  simulation::PendulumState p;
  p.theta1 = lanes.theta1[l];
  p.omega1 = lanes.omega1[l];
  p.theta2 = lanes.theta2[l];
  p.omega2 = lanes.omega2[l];
  return p;
}

}  // namespace

simulation::SimParameters ParametersOf(const CellStart& start, float stepSize) {
  return {1, start.length2, 1, start.mass2, stepSize};
}

// The screen's own sizes are not the map's concern.
std::optional<simulation::ModelCoefficients> RestartCoefficients(const CellStart& start,
                                                                 float stepSize) {
  if (!std::isfinite(start.omegaA) || !std::isfinite(start.omegaB)) return std::nullopt;
  try {
    return simulation::ComputeRestartValues(ParametersOf(start, stepSize), start.omegaA,
                                            start.omegaB)
        .coefficients;
  } catch (const platform::RuntimeError&) {
    return std::nullopt;
  }
}

void PlacePair(Lanes& lanes, int a, const CellStart& start,
               const simulation::ModelCoefficients& coefficients) {
  PlaceLane(lanes, a, start, start.omegaA, coefficients);
  PlaceLane(lanes, a + 1, start, start.omegaB, coefficients);
}

std::optional<float> PairSeparation(const Lanes& lanes, int a, float length2) {
  try {
    const simulation::BobPositions bobsA =
        simulation::PositionsOf(PendulumIn(lanes, a), 1, length2);
    const simulation::BobPositions bobsB =
        simulation::PositionsOf(PendulumIn(lanes, a + 1), 1, length2);
    return simulation::SeparationOf(bobsA, bobsB, 1, length2);
  } catch (const platform::RuntimeError&) {
    return std::nullopt;
  }
}

void FollowedAngle::Start(float angle) {
  turned_ = std::remainder(static_cast<double>(angle), 2 * kPi);
  last_ = angle;
}

bool FollowedAngle::OverTheTop(float angle) {
  turned_ += std::remainder(static_cast<double>(angle) - last_, 2 * kPi);
  last_ = angle;
  return std::fabs(turned_) > kPi;
}

PairWatch::PairWatch(Until until, const CellStart& start, std::int64_t limit)
    : until_(until), limit_(limit), length2_(start.length2) {
  if (until_ == Until::Part) {
    const double upperReach = 2.0;
    const double fullReach = 2.0 * (1.0 + start.length2);
    divisor_ = std::sqrt(upperReach * upperReach + fullReach * fullReach);
  } else {
    upper_.Start(start.theta1);
    lower_.Start(start.theta2);
  }
}

std::optional<std::int64_t> PairWatch::After(const Lanes& lanes, int a) {
  const std::int64_t frame = ++frame_;
  if (lanes.failed[a] || lanes.failed[a + 1]) return FailedAt(frame);
  const Seen seen = until_ == Until::Part ? Parted(lanes, a) : Flipped(lanes, a);
  if (seen == Seen::Failure) return FailedAt(frame);
  if (seen == Seen::Event) return frame;
  if (frame >= limit_) return kNever;
  return std::nullopt;
}

// Each bob moves along a circle, so the upper bobs are at most length1 times the angle between
// the upper rods apart and the lower bobs at most that plus length2 times the angle between the
// lower rods: a bound on the separation that costs no sine. Below nine tenths of the threshold
// the program's separation (whose roundings are some 1e-7 of the reach) cannot be above it, and
// is not computed.
PairWatch::Seen PairWatch::Parted(const Lanes& lanes, int a) const {
  const double upper = AngleBetween(lanes.theta1[a], lanes.theta1[a + 1]);
  const double lower = upper + length2_ * AngleBetween(lanes.theta2[a], lanes.theta2[a + 1]);
  const double bound = std::sqrt(upper * upper + lower * lower) / divisor_;
  if (bound < 0.9 * simulation::kPartedSeparation) return Seen::Nothing;
  const std::optional<float> separation = PairSeparation(lanes, a, length2_);
  // A separation the program's drawing of this frame cannot compute ends the run here.
  if (!separation) return Seen::Failure;
  return *separation > simulation::kPartedSeparation ? Seen::Event : Seen::Nothing;
}

// Both rods are followed every frame: a frame's change must be small for the short way round.
PairWatch::Seen PairWatch::Flipped(const Lanes& lanes, int a) {
  const bool upper = upper_.OverTheTop(lanes.theta1[a]);
  const bool lower = lower_.OverTheTop(lanes.theta2[a]);
  return lower || (until_ == Until::FlipEither && upper) ? Seen::Event : Seen::Nothing;
}

}  // namespace map
