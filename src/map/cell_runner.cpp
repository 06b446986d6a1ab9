// A runner keeps kLanes pendulums going at once, two lanes a cell (trajectoryA and trajectoryB:
// a flip map watches the first only, but the run fails when either does, as the program's run
// would). A cell that is over hands its lanes to the next cell at once, so the lanes stay full
// while cells end at different frames.
#include "map/cell_runner.h"

#include <array>
#include <optional>

#include "simulation/model.h"

namespace map {
namespace {

struct Slot {
  int cell = -1;  // -1: empty
  PairWatch watch;
};

class Runner {
 public:
  Runner(const MapSettings& settings, const CellFeed& feed)
      : settings_(settings),
        feed_(feed),
        sizes_(StepSizesFor(settings.stepSize)),
        limit_(FrameLimit(settings)) {
    simulation::FillCoefficients(ParametersOf(CellStart{}, settings.stepSize), idle_);
    for (int l = 0; l < kLanes; ++l) Park(l);
  }

  void Run(const std::atomic<bool>& stop) {
    for (int s = 0; s < kCells; ++s) Fill(s);
    while (active_ > 0 && !stop.load(std::memory_order_relaxed)) {
      StepLanes(lanes_, sizes_);
      for (int s = 0; s < kCells; ++s) {
        if (slots_[s].cell < 0) continue;
        const std::optional<std::int64_t> outcome = slots_[s].watch.After(lanes_, LaneA(s));
        if (!outcome) continue;
        feed_.done(slots_[s].cell, *outcome);
        slots_[s].cell = -1;
        --active_;
        Fill(s);
      }
    }
  }

 private:
  static int LaneA(int s) { return 2 * s; }

  // An empty lane goes on with a quiet pendulum, at the cost of a busy one.
  void Park(int l) {
    lanes_.theta1[l] = lanes_.omega1[l] = lanes_.theta2[l] = lanes_.omega2[l] = 0;
    lanes_.coefficients[l] = idle_;
    lanes_.failed[l] = false;
  }

  // Takes cells until one needs running (starts that fail at once are reported on the spot).
  void Fill(int s) {
    int cell = 0;
    while (feed_.next(cell)) {
      const CellStart start =
          StartOf(settings_, cell % settings_.x.cells, cell / settings_.x.cells);
      const std::optional<simulation::ModelCoefficients> coefficients =
          RestartCoefficients(start, settings_.stepSize);
      if (!coefficients) {
        feed_.done(cell, FailedAt(0));
        continue;
      }
      slots_[s] = Slot{cell, PairWatch(settings_.until, start, limit_)};
      PlacePair(lanes_, LaneA(s), start, *coefficients);
      ++active_;
      return;
    }
    const int a = LaneA(s);
    Park(a);
    Park(a + 1);
  }

  const MapSettings& settings_;
  const CellFeed& feed_;
  const StepSizes sizes_;
  const std::int64_t limit_;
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
