// A runner keeps kLanes pendulums going at once, two lanes a cell (trajectoryA and trajectoryB:
// a flip map watches the first only, but the run fails when either does, as the program's run
// would). A cell that is over hands its lanes to the next cell at once, so the lanes stay full
// while cells end at different frames.
#include "map/cell_runner.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "simulation/model.h"
#include "simulation/restart_values.h"
#include "simulation/separation.h"

namespace map {
namespace {

constexpr double kPi = std::numbers::pi;

// The parameters of a start as the program holds them after its parameter screen.
simulation::SimParameters ParametersOf(const CellStart& start, float stepSize) {
  return {1, start.length2, 1, start.mass2, stepSize};
}

}  // namespace

std::optional<simulation::ModelCoefficients> CellCoefficients(const CellStart& start,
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

void FollowedAngle::Start(float angle) {
  turned_ = std::remainder(static_cast<double>(angle), 2 * kPi);
  last_ = angle;
}

bool FollowedAngle::OverTheTop(float angle) {
  turned_ += std::remainder(static_cast<double>(angle) - last_, 2 * kPi);
  last_ = angle;
  return std::fabs(turned_) > kPi;
}

namespace {

// The shorter way round between two angles of [0, 2 pi].
double AngleBetween(float a, float b) {
  const double d = std::fabs(static_cast<double>(a) - b);
  return d > kPi ? 2 * kPi - d : d;
}

struct Slot {
  int cell = -1;  // -1: empty
  std::int64_t frame = 0;
  float length2 = 0;
  // part: the separation's divisor and the pendulums' reach, for the quick bound
  double divisor = 0;
  // flip: each rod's angle followed from the start
  FollowedAngle upper;
  FollowedAngle lower;
};

class Runner {
 public:
  Runner(const MapSettings& settings, const CellFeed& feed)
      : settings_(settings),
        feed_(feed),
        sizes_(StepSizesFor(settings.stepSize)),
        limit_(FrameLimit(settings)),
        part_(settings.until == Until::Part),
        either_(settings.until == Until::FlipEither) {
    simulation::FillCoefficients(ParametersOf(CellStart{}, settings.stepSize), idle_);
    for (int l = 0; l < kLanes; ++l) Park(l);
  }

  void Run(const std::atomic<bool>& stop) {
    for (int s = 0; s < kCells; ++s) Fill(s);
    while (active_ > 0 && !stop.load(std::memory_order_relaxed)) {
      StepLanes(lanes_, sizes_);
      for (int s = 0; s < kCells; ++s) {
        if (slots_[s].cell < 0) continue;
        const std::optional<std::int64_t> outcome = Check(s);
        if (!outcome) continue;
        feed_.done(slots_[s].cell, *outcome);
        slots_[s].cell = -1;
        --active_;
        Fill(s);
      }
    }
    if (feed_.redos != nullptr) {
      feed_.redos->steps += lanes_.redos.steps;
      feed_.redos->redone += lanes_.redos.redone;
    }
  }

 private:
  enum class Seen { Nothing, Event, Failure };

  static int LaneA(int s) { return 2 * s; }

  // An empty lane goes on with a quiet pendulum, at the cost of a busy one; flagged as failed,
  // it is never taken again the long double way (nothing reads its values).
  void Park(int l) {
    lanes_.theta1[l] = lanes_.omega1[l] = lanes_.theta2[l] = lanes_.omega2[l] = 0;
    lanes_.coefficients[l] = idle_;
    lanes_.failed[l] = true;
  }

  void Place(int l, const CellStart& start, float omega1,
             const simulation::ModelCoefficients& coefficients) {
    lanes_.theta1[l] = start.theta1;
    lanes_.theta2[l] = start.theta2;
    lanes_.omega1[l] = omega1;
    lanes_.omega2[l] = 0;
    lanes_.coefficients[l] = coefficients;
    lanes_.failed[l] = false;
  }

  // Takes cells until one needs running (starts that fail at once are reported on the spot).
  void Fill(int s) {
    int cell = 0;
    while (feed_.next(cell)) {
      const CellStart start =
          StartOf(settings_, cell % settings_.x.cells, cell / settings_.x.cells);
      const std::optional<simulation::ModelCoefficients> coefficients =
          CellCoefficients(start, settings_.stepSize);
      if (!coefficients) {
        feed_.done(cell, FailedAt(0));
        continue;
      }
      Slot& slot = slots_[s];
      slot = Slot{};
      slot.cell = cell;
      slot.length2 = start.length2;
      const int a = LaneA(s);
      Place(a, start, start.omegaA, *coefficients);
      Place(a + 1, start, start.omegaB, *coefficients);
      if (part_) {
        const double upperReach = 2.0;
        const double fullReach = 2.0 * (1.0 + start.length2);
        slot.divisor = std::sqrt(upperReach * upperReach + fullReach * fullReach);
      } else {
        slot.upper.Start(start.theta1);
        slot.lower.Start(start.theta2);
      }
      ++active_;
      return;
    }
    const int a = LaneA(s);
    Park(a);
    Park(a + 1);
  }

  // The slot's outcome after the frame just stepped, or nullopt to go on.
  std::optional<std::int64_t> Check(int s) {
    Slot& slot = slots_[s];
    const int a = LaneA(s);
    const std::int64_t frame = ++slot.frame;
    if (lanes_.failed[a] || lanes_.failed[a + 1]) return FailedAt(frame);
    const Seen seen = part_ ? Parted(slot, a) : Flipped(slot, a);
    if (seen == Seen::Failure) return FailedAt(frame);
    if (seen == Seen::Event) return frame;
    if (frame >= limit_) return kNever;
    return std::nullopt;
  }

  // Each bob moves along a circle, so the upper bobs are at most length1 times the angle
  // between the upper rods apart and the lower bobs at most that plus length2 times the angle
  // between the lower rods: a bound on the separation that costs no sine. Below nine tenths of
  // the threshold the program's separation (whose roundings are some 1e-7 of the reach) cannot
  // be above it, and is not computed.
  Seen Parted(const Slot& slot, int a) {
    const double upper = AngleBetween(lanes_.theta1[a], lanes_.theta1[a + 1]);
    const double lower =
        upper + slot.length2 * AngleBetween(lanes_.theta2[a], lanes_.theta2[a + 1]);
    const double bound = std::sqrt(upper * upper + lower * lower) / slot.divisor;
    if (bound < 0.9 * simulation::kPartedSeparation) return Seen::Nothing;
    const auto pendulum = [this](int l) {
      simulation::PendulumState p;
      p.theta1 = lanes_.theta1[l];
      p.theta2 = lanes_.theta2[l];
      return p;
    };
    try {
      const simulation::BobPositions bobsA = simulation::PositionsOf(pendulum(a), 1, slot.length2);
      const simulation::BobPositions bobsB =
          simulation::PositionsOf(pendulum(a + 1), 1, slot.length2);
      return simulation::SeparationOf(bobsA, bobsB, 1, slot.length2) > simulation::kPartedSeparation
                 ? Seen::Event
                 : Seen::Nothing;
    } catch (const platform::RuntimeError&) {
      return Seen::Failure;  // the program's drawing of this frame fails: the run ends here
    }
  }

  // Both rods are followed every frame: a frame's change must be small for the short way round.
  Seen Flipped(Slot& slot, int a) {
    const bool upper = slot.upper.OverTheTop(lanes_.theta1[a]);
    const bool lower = slot.lower.OverTheTop(lanes_.theta2[a]);
    return lower || (either_ && upper) ? Seen::Event : Seen::Nothing;
  }

  const MapSettings& settings_;
  const CellFeed& feed_;
  const StepSizes sizes_;
  const std::int64_t limit_;
  const bool part_;
  const bool either_;
  simulation::ModelCoefficients idle_;
  Lanes lanes_;
  static constexpr int kCells = kLanes / 2;
  std::array<Slot, kCells> slots_{};
  int active_ = 0;
};

}  // namespace

void RunCells(const MapSettings& settings, const CellFeed& feed, const std::atomic<bool>& stop) {
  Runner(settings, feed).Run(stop);
}

std::int64_t RunCell(const MapSettings& settings, int xIndex, int yIndex) {
  bool given = false;
  std::int64_t outcome = kNever;
  const CellFeed feed{[&](int& cell) {
                        if (given) return false;
                        given = true;
                        cell = yIndex * settings.x.cells + xIndex;
                        return true;
                      },
                      [&](int, std::int64_t frame) { outcome = frame; }};
  const std::atomic<bool> stop{false};
  RunCells(settings, feed, stop);
  return outcome;
}

}  // namespace map
