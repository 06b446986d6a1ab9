/*
 * Writes the waiting prompt over the help prompt on the bottom row and later puts the help prompt
 * back, padding with blanks to cover what the longer text left.
 */
#include "program/wait_prompts.h"

#include <string>

#include "display/main_screen.h"
#include "platform/text.h"
#include "setup/text_rows.h"
#include "simulation/state.h"

namespace program {

using platform::Then;

void ShowContinuePrompt() {
  platform::LocateCursor(setup::BottomRow(), 13);
  platform::PrintText("-- ", Then::StayOnLine);
  platform::PrintNumber(simulation::state.stepCount, Then::StayOnLine);
  platform::PrintText("integrations  ", Then::StayOnLine);
  platform::PrintText("--  Press any key to continue  --", Then::StayOnLine);
}

void RestoreHelpPrompt(int trailingBlanks) {
  platform::LocateCursor(13);
  platform::PrintText("           ", Then::StayOnLine);
  platform::PrintText(display::kHelpPrompt, Then::StayOnLine);
  // The count must not be negative: the cast would turn it into an enormous length.
  platform::PrintText(std::string(static_cast<std::size_t>(trailingBlanks), ' '), Then::StayOnLine);
}

}  // namespace program
