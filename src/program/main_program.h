// The program: start-up, the restart loop and the step loop with its command keys.
#pragma once

#include <cstdint>
#include <functional>

namespace program {

// Runs the program on the installed backend until it ends (EndProgramSignal) or a backend
// stops the run (StopRun). program::Run (run.h) is the way to call it.
void RunProgram();

// Puts every subsystem's program-wide state back as a fresh process has it, so that the
// program can run again in the same process: error trapping, the text file (closed; file
// names relative to the current directory again), the screen (start text mode), the adapter
// (every mode offered), the BIOS byte, the simulation, display and set-up state and the frame
// hooks. Raises what CloseAllFiles raises, before anything else is reset.
void ResetProgram();

// Observers of the step loop, for scripted runs (traces, frame limits).
struct FrameHooks {
  // After DrawStep of every frame.
  std::function<void()> frameDrawn;
  // When a frame ends: after its idle (with the idle's iterations), or where it leaves the loop
  // or the run stops (with 0).
  std::function<void(std::int64_t idleIterations)> frameEnded;
};

extern FrameHooks frameHooks;

}  // namespace program
