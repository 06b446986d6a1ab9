// The character cells of the text screen: drawing one cell and scrolling the text area.
#pragma once

#include <cstdint>

namespace platform {

// Replaces the whole cell at `row`, `column` (from 1) with glyph `code`: glyph pixels in the
// text colour (the foreground on the two-colour screens), every other pixel colour 0. Lines
// below the screen's bottom are dropped. Ignores the viewport. Records `code` as the cell's
// printed code (ScreenState::printed).
void DrawCell(int row, int column, std::uint8_t code);

// Moves the pixels of text rows 1 to textRows - 1 up one cell height, graphics included, and
// clears the area's last row to colour 0. The screen's last row is untouched. The printed
// codes move with them.
void ScrollTextArea();

// The pixels from `left`, `top` to `right`, `bottom` (edges included) were filled with one
// colour: the cells wholly inside them no longer hold what was printed there.
void ForgetPrintedCells(int left, int top, int right, int bottom);

}  // namespace platform
