// The screen read back as text from its pixels.
#pragma once

#include <string>

#include "platform/screen.h"

namespace platform {

// One line per text row, every cell, each line ending in "\n", in UTF-8. A cell of colour 0
// only reads as a space; a cell showing exactly the glyph of a code page 437 code in one colour
// on colour 0 reads as that code's Unicode character; any other cell reads as U+FFFD. Where the
// screen clips the last row, only its visible lines count. Codes sharing a glyph read as the
// printable ASCII one, else as the lowest.
std::string ScreenText(const ScreenState& screenState);

}  // namespace platform
