// The bottom row while the step loop waits for a key (the pause, the energy check), and the help
// prompt put back afterwards.
#pragma once

namespace program {

// From column 13 of the bottom row: "-- ", the step count, "integrations  --  Press any key to
// continue  --", staying on the line.
void ShowContinuePrompt();

// From column 13 of the cursor's row: 11 blanks, the help prompt, `trailingBlanks` blanks, so
// that the prompt stands at column 24 again.
void RestoreHelpPrompt(int trailingBlanks);

}  // namespace program
