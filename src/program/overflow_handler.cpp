/*
 * Reports the trapped error on row 3, waits for a key, and either ends the program or collects new
 * parameters and resumes at the restart loop. The interrupted frame is never continued, since its
 * values may be what caused the error.
 */
#include "program/overflow_handler.h"

#include <cstdint>

#include "display/parameter_screen.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "program/command_keys.h"
#include "setup/state.h"
#include "setup/text_rows.h"
#include "setup/wait_for_key.h"

namespace program {

void OverflowHandler() {
  using platform::Then;
  const std::int16_t code = static_cast<std::int16_t>(platform::ErrorCode());

  platform::LocateCursor(3, 1);
  if (code == platform::kOverflow) {
    platform::PrintText("--  Overflow !!!", Then::StayOnLine);
  } else {
    platform::PrintText("Unrecoverable error =", Then::StayOnLine);
    platform::PrintNumber(static_cast<std::int32_t>(code), Then::StayOnLine);
  }
  platform::PrintText("  --  Select different values.", Then::EndLine);
  platform::LocateCursor(setup::BottomRow(), 13);
  platform::PrintText("--  Press 'E' to END  --  any other key to restart  --", Then::StayOnLine);
  setup::WaitForKey();
  if (UpperCase(setup::state.lastKey) == "E") platform::EndProgram();
  // New parameters must be in place before resuming, because the restart sequence computes its
  // coefficients and start energies from them.
  display::EnterParameters();
  platform::ResumeAt(platform::ResumePoint::RestartSimulation);
}

}  // namespace program
