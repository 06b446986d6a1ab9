// The help page: credit line, the command menu and the package description.
#pragma once

#include <string>

namespace display {

// Shows the page, waits for a key (left in lastKey, not a command) and redraws the main screen.
void ShowHelp();

// The credit line at the top of a cleared screen. Runs as set-up-tools code.
void ShowCreditLine();

// The credit text as printed (it is stored one code higher).
std::string CreditText();

}  // namespace display
