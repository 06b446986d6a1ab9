/*
 * Acts on one key per frame and then idles, both through the shared simulation state. The delay
 * keys change only delayFactor, which IdleDelay turns into a number of iterations, while the
 * step-size keys also renew the fractions derived from the step. Of the keys that do not end the
 * program, only N makes the caller leave the step loop.
 */
#include "program/command_keys.h"

#include "display/help_screen.h"
#include "display/main_screen.h"
#include "platform/arithmetic.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "platform/rounding.h"
#include "platform/text.h"
#include "program/energy_check.h"
#include "program/wait_prompts.h"
#include "setup/wait_for_key.h"
#include "simulation/model.h"
#include "simulation/state.h"

namespace program {
namespace {

using platform::StoreSingle;
using platform::Then;
using simulation::state;

// "2" and "5": new step fractions, the readout on row 1 rewritten, the count restarted.
void StepSizeChanged() {
  simulation::ComputeStepFractions();
  platform::LocateCursor(1, 67);
  // Blanks go first because a shorter number would leave digits of the old one standing.
  platform::PrintText("             ", Then::StayOnLine);
  platform::LocateCursor(1, 67);
  platform::PrintNumber(state.parameters.stepSize, Then::StayOnLine);
  state.stepCount = 0;
}

// The prompt leaves the cursor on the bottom row, which RestoreHelpPrompt relies on, as it sets
// only the column.
void Pause() {
  ShowContinuePrompt();
  setup::WaitForKey();
  RestoreHelpPrompt(16);
}

}  // namespace

std::string UpperCase(const std::string& key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
    return std::string(1, static_cast<char>(key[0] - 'a' + 'A'));
  }
  return key;
}

CommandOutcome HandleCommandKey(const std::string& commandKey) {
  if (commandKey.size() != 1) return CommandOutcome::Continue;
  simulation::SimParameters& p = state.parameters;
  switch (commandKey[0]) {
    case 'C':
      display::DrawMainScreen();
      break;
    case 'E':
      // EndProgram leaves by an exception, so control does not run on into 'H'.
      platform::EndProgram();
    case 'H':
      display::ShowHelp();
      break;
    case 'N':
      return CommandOutcome::Restart;
    case 'P':
      Pause();
      break;
    case 'R':
      state.delayFactor = 0;
      break;
    case 'T':
      TestEnergy();
      break;
    case '+':
      state.delayFactor = StoreSingle(state.delayFactor - 3.0L);
      if (state.delayFactor < 0) state.delayFactor = 0;
      break;
    case '-':
      state.delayFactor = StoreSingle(state.delayFactor + 3.0L);
      break;
    case '2':
      p.stepSize = StoreSingle(2.0L * p.stepSize);
      StepSizeChanged();
      break;
    case '5':
      p.stepSize = StoreSingle(p.stepSize / 2.0L);
      StepSizeChanged();
      break;
    default:
      break;  // "@", "&" and every other key do nothing
  }
  return CommandOutcome::Continue;
}

std::int64_t IdleDelay() {
  // Two presses of "-" from 0 make the factor 6 and the limit 2400; a factor of 0 gives no
  // iterations.
  const std::int32_t limit = platform::RoundToInt32(state.delayFactor * 400.0L);
  const std::int64_t iterations = limit >= 1 ? limit : 0;
  platform::CurrentBackend().Idle(iterations);
  return iterations;
}

}  // namespace program
