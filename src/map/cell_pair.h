// A cell's pair of pendulums in two lanes (trajectoryA in the first, trajectoryB in the next):
// its start as the program's restart makes it, and the watch for the event the map times. The
// map's runner and the Explore view's single pair both go through these, so that a pendulum
// watched frame by frame meets its event at the frame of the map's cell.
#pragma once

#include <cstdint>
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

// The parameters of a start as the program holds them after its parameter screen.
simulation::SimParameters ParametersOf(const CellStart& start, float stepSize);

// The coefficients of the program's restart for this start; nullopt where the restart would
// raise (a derived value beyond the single range): the run cannot begin.
std::optional<simulation::ModelCoefficients> RestartCoefficients(const CellStart& start,
                                                                 float stepSize);

// Puts the start's pair into lanes a and a + 1.
void PlacePair(Lanes& lanes, int a, const CellStart& start,
               const simulation::ModelCoefficients& coefficients);

// The program's separation of the pair in lanes a and a + 1 (what the chart's bar shows), or
// nullopt where the program's drawing of it would raise.
std::optional<float> PairSeparation(const Lanes& lanes, int a, float length2);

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

// Watches one pair for the map's event, frame after frame.
class PairWatch {
 public:
  PairWatch() = default;
  PairWatch(Until until, const CellStart& start, std::int64_t limit);

  // The outcome after the frame just stepped in lanes a and a + 1, or nullopt to go on.
  std::optional<std::int64_t> After(const Lanes& lanes, int a);

  std::int64_t Frame() const { return frame_; }

 private:
  enum class Seen { Nothing, Event, Failure };
  Seen Parted(const Lanes& lanes, int a) const;
  Seen Flipped(const Lanes& lanes, int a);

  Until until_ = Until::Part;
  std::int64_t limit_ = 0;
  std::int64_t frame_ = 0;
  float length2_ = 0;
  double divisor_ = 0;  // part: the separation's divisor, for the quick bound
  FollowedAngle upper_;
  FollowedAngle lower_;
};

}  // namespace map
