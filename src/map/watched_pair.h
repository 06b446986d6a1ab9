// One start's pair of pendulums advanced a frame at a time, for watching it move: the map's
// lanes, restart and watch, so that the frame its event comes at is the map's cell for the same
// settings. After the event the pair goes on to the limit, or until its run fails.
#pragma once

#include <cstdint>
#include <optional>

#include "map/cell_pair.h"

namespace map {

class WatchedPair {
 public:
  // The pair of `start` under the step, limit and event of `settings` (its axes play no part).
  WatchedPair(const MapSettings& settings, const CellStart& start);

  // Advances one frame, unless the pair has ended (false then).
  bool Step();

  // No further frame: the limit came, or the run failed (the program shows no pendulum then).
  bool Ended() const { return ended_; }
  // The outcome once it came (cell_pair.h), nullopt before.
  std::optional<std::int64_t> Outcome() const { return outcome_; }
  std::int64_t Frame() const { return frame_; }

  // Pendulum 0 is trajectoryA, 1 trajectoryB.
  float Theta1(int pendulum) const { return lanes_.theta1[pendulum]; }
  float Theta2(int pendulum) const { return lanes_.theta2[pendulum]; }
  float Length2() const { return start_.length2; }
  // The program's separation of this frame, nullopt where it cannot be computed.
  std::optional<float> Separation() const;

 private:
  CellStart start_;
  StepSizes sizes_;
  std::int64_t limit_ = 0;
  Lanes lanes_;
  PairWatch watch_;
  std::int64_t frame_ = 0;
  std::optional<std::int64_t> outcome_;
  bool ended_ = false;
};

}  // namespace map
