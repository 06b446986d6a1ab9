// The screen read back as text from its pixels: one reader for the headless text output, the
// tests and the fuzzers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen.h"

namespace frontends {

// The code page 437 code that the cell at `row`, `column` (from 1) shows: a cell of colour 0
// only reads as 32 (the space); a cell showing exactly the glyph of a code in one colour on
// colour 0 reads as that code. Codes sharing a glyph read as the printable ASCII one, else as
// the lowest. nullopt for any other cell, and for a cell off the text screen. Where the screen
// clips the last row, only its visible lines count.
std::optional<std::uint8_t> CellCode(const platform::ScreenState& screenState, int row, int column);

// The codes of `length` cells from `row`, `column` on; an unreadable cell reads as '\0'.
std::string CellCodes(const platform::ScreenState& screenState, int row, int column, int length);

// One line per text row, every cell, each line ending in "\n", in UTF-8: each cell's code as
// its Unicode character, an unreadable cell as U+FFFD.
std::string ScreenText(const platform::ScreenState& screenState);

// The same, but a cell reads as its character only where it shows what the program printed
// there (ScreenState::printed): graphics that happen to look like a glyph, or that cover a
// printed one, read as U+FFFD. A cell of colour 0 only still reads as the space.
std::string PrintedText(const platform::ScreenState& screenState);

}  // namespace frontends
