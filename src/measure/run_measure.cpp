#include "measure/run_measure.h"

#include "simulation/separation.h"
#include "simulation/state.h"

namespace measure {

// A restart sets the step counter to 0 before its first frame counts 1; a step change sets it
// to 0 in the frame of its key, and the next frame goes on from there. So a frame drawn with the
// counter at 1 begins a start unless the frame before ended with it at 0; and after a frame that
// ended undrawn (its step failed) comes a start again, or the end.
void RunMeasure::FrameDrawn() {
  const simulation::SimulationState& sim = simulation::state;
  inFrame_ = true;
  const float step = sim.parameters.stepSize;
  PointMark mark = PointMark::None;
  if (startDue_ || (sim.stepCount == 1 && !endedAtZero_)) {
    startDue_ = false;
    ++starts_;
    growth_.Start();
    stepFromSeconds_ = 0;
    framesOfStep_ = 0;
    step_ = step;
    mark = PointMark::Start;
  } else if (step != step_) {
    stepFromSeconds_ = latest_.seconds;
    framesOfStep_ = 0;
    step_ = step;
    mark = PointMark::StepChange;
  }
  ++framesOfStep_;
  latest_.seconds = stepFromSeconds_ + static_cast<double>(framesOfStep_) * step_;
  // The drawing has just computed the same from the same state, so these raise nothing.
  const float length1 = sim.parameters.length1;
  const float length2 = sim.parameters.length2;
  latest_.separation = simulation::SeparationOf(
      simulation::PositionsOf(sim.trajectoryA, length1, length2),
      simulation::PositionsOf(sim.trajectoryB, length1, length2), length1, length2);
  latest_.mark = mark;
  growth_.Add(latest_.seconds, latest_.separation);
  if (mark == PointMark::Start) {
    exponent_.Start(sim.trajectoryA, sim.coefficients);
  } else {
    exponent_.Frame(sim.trajectoryA, sim.coefficients, step_);
  }
}

void RunMeasure::FrameEnded() {
  if (!inFrame_) startDue_ = true;
  endedAtZero_ = simulation::state.stepCount == 0;
  inFrame_ = false;
}

}  // namespace measure
