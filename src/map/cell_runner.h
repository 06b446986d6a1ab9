// Runs cells of a map to their time: each cell's pendulums are advanced frame by frame exactly as
// the program's run of the same start advances trajectoryA and trajectoryB, until the event the
// map measures, a failure of the run, or the frame limit.
//
// The events, frame n counting from 1 as the program's stepCount does:
// - part: the program's separation of the two pendulums after frame n (what the chart's bar of
//   that frame shows) is above simulation::kPartedSeparation;
// - flip: the lower rod of the first pendulum has turned over the top by frame n: following its
//   angle from the start (brought into -pi..pi there), each frame's change taken the short way
//   round, it has left the half turn either side of hanging straight down (|angle| > pi);
// - flip-either: either rod of the first pendulum has, each followed so.
// A run that fails (the program would raise 6, 5 or 11: its numbers left the single range) ends
// at the frame that failed, reported as FailedAt(frame); a start the program could not even
// begin (its coefficients or energies beyond the single range) is FailedAt(0).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "map/lanes.h"
#include "map/map_settings.h"
#include "simulation/state.h"

namespace map {

// A cell's outcome: the frame of its event, kNever when the limit came first, or FailedAt the
// frame where its run failed (below every other outcome, kNotDone of map_grid.h included).
inline constexpr std::int64_t kNever = -1;

constexpr std::int64_t FailedAt(std::int64_t frame) {
  return -3 - frame;
}
constexpr bool IsFailure(std::int64_t outcome) {
  return outcome <= -3;
}
constexpr std::int64_t FailedFrame(std::int64_t outcome) {
  return -3 - outcome;
}

// Where a runner takes its next cell from (false: no more) and where it puts an outcome; and,
// unless null, where it adds the count of its steps and of those redone in long double.
struct CellFeed {
  std::function<bool(int& cell)> next;
  std::function<void(int cell, std::int64_t frame)> done;
  ExactRedos* redos = nullptr;
};

// Runs cells from `feed` until it is empty or `stop` is set; a cell interrupted by `stop` is
// not reported. Cell c stands at x c % x.cells, y c / x.cells.
void RunCells(const MapSettings& settings, const CellFeed& feed, const std::atomic<bool>& stop);

// One cell on its own, through the same runner.
std::int64_t RunCell(const MapSettings& settings, int xIndex, int yIndex);

// The coefficients of a start as the program's restart computes them, or nullopt where that
// restart would raise (a derived value beyond the single range): such a start's cell is
// FailedAt(0). The screen's own sizes are not the map's concern.
std::optional<simulation::ModelCoefficients> CellCoefficients(const CellStart& start,
                                                              float stepSize);

// A rod's angle followed from the start, each frame's change taken the short way round.
class FollowedAngle {
 public:
  void Start(float angle);
  // True once the rod has passed the upward vertical.
  bool OverTheTop(float angle);

 private:
  double turned_ = 0;
  float last_ = 0;
};
}  // namespace map
