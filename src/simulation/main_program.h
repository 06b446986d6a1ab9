// The program: start-up, the restart loop and the step loop with its command keys.
#pragma once

#include <cstdint>
#include <functional>

namespace simulation {

// Runs the program on the installed backend until it ends (EndProgramSignal) or a backend
// stops the run (its own exception).
void RunProgram();

// Observers of the step loop, for scripted runs (traces, frame limits).
struct FrameHooks {
  // After DrawStep of every frame.
  std::function<void()> frameDrawn;
  // When a frame ends: after its idle (with the idle's iterations), or where it leaves the loop
  // or the run stops (with 0).
  std::function<void(std::int64_t idleIterations)> frameEnded;
};

extern FrameHooks frameHooks;

}  // namespace simulation
