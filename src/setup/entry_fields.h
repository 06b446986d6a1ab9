// The entry fields of the dialogs. Each opens at the cursor, right after the caller's prompt,
// shows its width as marker cells (code 176), echoes only the keys it accepts, and takes the
// caller's default on Enter in an empty field. Ctrl-C ends the program. Set-up-tools code.
//
// A field needs its cells and the column after them on the row: too far right, it opens at
// column 1 of the next row. A default printed from the cell before a field at column 1 starts
// on the field's first cell instead.
#pragma once

#include <string>

namespace setup {

// A signed decimal number of up to 8 characters; returns its value as a single.
float EnterNumber(float defaultValue);

// One digit 0 to 9.
int EnterDigit(int defaultValue);

// "Y" or "N" (either case typed); ends the line on Enter.
std::string EnterYesNo(const std::string& defaultValue);

}  // namespace setup
