// The run's measurement, kept as the program runs from its frame hooks (program::RunOptions):
// the pendulums' time, their separation after each frame and how fast it grows.
//
// A start is the pendulums' start at a restart ("N", or the restart after an error), or the
// run's first. The time of a frame is the pendulums' own: the sum of the steps of the frames
// since the start, each frame's step the step size it integrated with. A step change ("2", "5")
// changes the step of the frames after it and does not set the time back; with one step h since
// the start, frame n of the start (the program's stepCount) is at n x h. The separation is the
// program's own, the one the chart's bar of that frame shows. The exponent is carried along
// trajectoryA from each start (lyapunov_estimate.h).
//
// A frame counts once it has been drawn: a frame whose step failed (the program then reports an
// error and starts again, or ends) adds nothing.
#pragma once

#include <cstdint>

#include "measure/lyapunov_estimate.h"
#include "measure/separation_growth.h"

namespace measure {

// What a frame's point begins.
enum class PointMark { None, Start, StepChange };

struct SeparationPoint {
  double seconds = 0;
  float separation = 0;
  PointMark mark = PointMark::None;
};

class RunMeasure {
 public:
  // At the drawing of each frame, and at its end.
  void FrameDrawn();
  void FrameEnded();

  // Starts counted so far, the run's first among them.
  std::int64_t Starts() const { return starts_; }
  // The latest frame's point; seconds 0 before the first.
  const SeparationPoint& Latest() const { return latest_; }
  const SeparationGrowth& Growth() const { return growth_; }
  // The pendulum's largest Lyapunov exponent along trajectoryA since the latest start.
  const LyapunovEstimate& Exponent() const { return exponent_; }

 private:
  bool inFrame_ = false;
  bool startDue_ = true;
  bool endedAtZero_ = false;
  std::int64_t starts_ = 0;
  float step_ = 0;
  double stepFromSeconds_ = 0;
  std::int64_t framesOfStep_ = 0;
  SeparationPoint latest_;
  SeparationGrowth growth_;
  LyapunovEstimate exponent_;
};

}  // namespace measure
