// Start-up, the restart loop and the step loop.
//
// A run-time error anywhere in the program's own code unwinds to the restart loop, where the
// program's handler decides: it ends the program or resumes at the top of the restart loop.
#include "program/main_program.h"

#include <cmath>

#include "display/draw_step.h"
#include "display/main_screen.h"
#include "display/parameter_screen.h"
#include "display/state.h"
#include "platform/arithmetic.h"
#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/shown_screen.h"
#include "platform/text_file.h"
#include "program/command_keys.h"
#include "program/overflow_handler.h"
#include "setup/display_setup.h"
#include "setup/state.h"
#include "simulation/model.h"
#include "simulation/restart_values.h"
#include "simulation/state.h"

namespace program {

FrameHooks frameHooks;

namespace {

using platform::Divide;
using platform::StoreSingle;
using simulation::PendulumState;
using simulation::SimParameters;
using simulation::state;

void StartUp() {
  platform::TrapErrors(OverflowHandler);
  setup::SetUpDisplay();
  state.programName = "Ondrevi2";
  SimParameters& parameters = state.parameters;
  parameters.length1 = 1;
  parameters.length2 = 2;
  parameters.mass1 = 1;
  parameters.mass2 = 0.5f;
  state.trajectoryA.omega1 = 7;
  state.trajectoryB.omega1 = 7.01f;
  parameters.stepSize = 0.02f;
  state.pi = StoreSingle(4.0L * std::atan(1.0L));
  state.twoPi = StoreSingle(2.0L * state.pi);
}

void ResetPendulum(PendulumState& pendulum) {
  pendulum.theta1 = 0;
  pendulum.theta2 = 0;
  pendulum.startOmega1 = pendulum.omega1;
  pendulum.omega2 = 0;
}

void RestartSequence() {
  const float aspect = setup::state.displayMetrics.aspect;

  ResetPendulum(state.trajectoryA);
  ResetPendulum(state.trajectoryB);
  state.stepCount = 0;
  state.delayFactor = 0;
  simulation::ComputeStepFractions();
  const simulation::RestartValues values = simulation::ComputeRestartValues(
      state.parameters, state.trajectoryA.omega1, state.trajectoryB.omega1);
  state.coefficients = values.coefficients;
  state.startEnergyA = values.startEnergyA;
  state.startEnergyB = values.startEnergyB;
  state.restPotential = values.restPotential;
  state.windowRadius = values.windowRadius;
  const float radius = state.windowRadius;
  platform::SetWorldWindow(StoreSingle(Divide(-3.25L * radius, aspect)), StoreSingle(-radius),
                           StoreSingle(Divide(4.75L * radius, aspect)), radius);
  state.bobRadius = StoreSingle(radius / 40.0L);
  display::DrawMainScreen();
}

// One frame: both steps, the drawing, one key and the idle. Returns false when the frame
// leaves the step loop for a restart.
bool RunFrame() {
  bool frameEnded = false;
  const auto endFrame = [&frameEnded](std::int64_t idleIterations) {
    frameEnded = true;
    if (frameHooks.frameEnded) frameHooks.frameEnded(idleIterations);
  };
  try {
    simulation::IntegrateStep(state.trajectoryA);
    simulation::IntegrateStep(state.trajectoryB);
    // Counts on like a 32-bit register: past 2147483647 comes -2147483648.
    state.stepCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.stepCount) + 1u);
    display::DrawStep();
    if (frameHooks.frameDrawn) frameHooks.frameDrawn();
    setup::state.lastKey = platform::PollKey();
    state.commandKey = UpperCase(setup::state.lastKey);
    if (HandleCommandKey(state.commandKey) == CommandOutcome::Restart) {
      endFrame(0);
      return false;
    }
    endFrame(IdleDelay());
    return true;
  } catch (...) {
    if (!frameEnded) endFrame(0);
    throw;
  }
}

// The top of the restart loop: the restart sequence, then frames until one leaves the loop.
void RestartSimulation() {
  RestartSequence();
  while (RunFrame()) {
  }
  display::EnterParameters();
}

}  // namespace

void RunProgram() {
  bool started = false;
  for (;;) {
    try {
      if (!started) {
        started = true;
        StartUp();
      }
      RestartSimulation();
    } catch (const platform::RuntimeError& error) {
      try {
        platform::HandleAtBoundary(platform::HandlerSlot::Program, error.code);
      } catch (const platform::ResumeAtSignal&) {
      }
    } catch (const platform::ResumeAtSignal&) {
    }
  }
}

void ResetProgram() {
  platform::CloseAllFiles();
  platform::SetFileDirectory({});
  platform::ResetErrorTrapping();
  platform::ResetScreen();
  platform::adapter = platform::AdapterState{};
  platform::bios = platform::BiosDataArea{};
  state = simulation::SimulationState{};
  frameHooks = FrameHooks{};
  display::state = display::DisplayState{};
  platform::ShowingScreen(platform::ShownScreen::kStart);
  setup::state = setup::SetupState{};
}

}  // namespace program
