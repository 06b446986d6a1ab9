#include "map/pair_run.h"

#include <optional>

#include "platform/errors.h"
#include "simulation/separation.h"

namespace map {
namespace {

// The separation of the lanes' first two pendulums, as the program's chart shows it; nullopt
// where the program's drawing of the frame would raise.
std::optional<float> SeparationOf(const Lanes& lanes, float length2) {
  const auto pendulum = [&lanes](int l) {
    simulation::PendulumState p;
    p.theta1 = lanes.theta1[l];
    p.theta2 = lanes.theta2[l];
    return p;
  };
  try {
    return simulation::SeparationOf(simulation::PositionsOf(pendulum(0), 1, length2),
                                    simulation::PositionsOf(pendulum(1), 1, length2), 1, length2);
  } catch (const platform::RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace

PairRun::PairRun(const MapSettings& settings, const CellStart& start)
    : limit_(FrameLimit(settings)),
      part_(settings.until == Until::Part),
      either_(settings.until == Until::FlipEither),
      length2_(start.length2),
      sizes_(StepSizesFor(settings.stepSize)) {
  upper_.Start(start.theta1);
  lower_.Start(start.theta2);
  current_.theta1A = current_.theta1B = start.theta1;
  current_.theta2A = current_.theta2B = start.theta2;
  const std::optional<simulation::ModelCoefficients> coefficients =
      CellCoefficients(start, settings.stepSize);
  if (!coefficients) {
    current_.event = PairEvent::Failed;
    return;
  }
  // Only the first two lanes run; the others are flagged and never looked at.
  for (int l = 0; l < kLanes; ++l) {
    lanes_.coefficients[l] = *coefficients;
    lanes_.failed[l] = l >= 2;
    lanes_.theta1[l] = start.theta1;
    lanes_.theta2[l] = start.theta2;
    lanes_.omega1[l] = l == 1 ? start.omegaB : start.omegaA;
    lanes_.omega2[l] = 0;
  }
}

const PairFrame& PairRun::Step() {
  if (current_.event != PairEvent::Running) return current_;
  StepLanes(lanes_, sizes_);
  PairFrame& f = current_;
  ++f.frame;
  f.theta1A = lanes_.theta1[0];
  f.theta2A = lanes_.theta2[0];
  f.theta1B = lanes_.theta1[1];
  f.theta2B = lanes_.theta2[1];
  f.separation = 0;
  // In the order of the map's cell: a failure, then the event, then the limit.
  if (lanes_.failed[0] || lanes_.failed[1]) {
    f.event = PairEvent::Failed;
    return f;
  }
  const std::optional<float> separation = SeparationOf(lanes_, length2_);
  if (separation) f.separation = *separation;
  if (part_) {
    if (!separation) {
      f.event = PairEvent::Failed;
    } else if (*separation > simulation::kPartedSeparation) {
      f.event = PairEvent::Parted;
    }
  } else {
    // Both rods are followed every frame, as the map's cell follows them.
    const bool upper = upper_.OverTheTop(f.theta1A);
    const bool lower = lower_.OverTheTop(f.theta2A);
    if (lower || (either_ && upper)) f.event = PairEvent::Flipped;
  }
  if (f.event == PairEvent::Running && f.frame >= limit_) f.event = PairEvent::Limit;
  return f;
}

}  // namespace map
