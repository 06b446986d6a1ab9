// One start's two pendulums (trajectoryA and trajectoryB) frame by frame, as a map's cell runs
// them, for a view that draws them: after each frame both pendulums' angles, the separation the
// program's strip chart shows, and whether the cell's event (or a failure) has come, at the very
// frame the map's cell gives.
#pragma once

#include <cstdint>

#include "map/cell_runner.h"
#include "map/lanes.h"
#include "map/map_settings.h"

namespace map {

enum class PairEvent { Running, Parted, Flipped, Failed, Limit };

struct PairFrame {
  std::int64_t frame = 0;  // frames taken, from 1 as the program's stepCount counts
  float theta1A = 0;
  float theta2A = 0;
  float theta1B = 0;
  float theta2B = 0;
  float separation = 0;  // of this frame; 0 once the pendulums have failed
  PairEvent event = PairEvent::Running;
};

class PairRun {
 public:
  PairRun(const MapSettings& settings, const CellStart& start);

  // The start (frame 0), or where the last step left the pendulums.
  const PairFrame& Current() const { return current_; }

  // The frame after the next step, or the last frame again once an event has come (the event
  // of a start the program could not even begin is Failed at frame 0).
  const PairFrame& Step();

 private:
  std::int64_t limit_;
  bool part_;
  bool either_;
  float length2_;
  StepSizes sizes_;
  Lanes lanes_;
  FollowedAngle upper_;
  FollowedAngle lower_;
  PairFrame current_;
};

}  // namespace map
