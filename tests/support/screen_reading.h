// Whole text rows of the virtual screen, for tests of what the program shows.
#pragma once

#include <cstdint>
#include <string>

#include "support/screen_cells.h"

namespace testing_support {

// `row` without its trailing blanks.
inline std::string Trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The 80 cells of `row` as code page 437 bytes; an unreadable cell reads as '\0'.
inline std::string ScreenRow(int row) {
  return ReadText(row, 1, 80);
}

// The colour of the glyph pixels in a cell; 0 for a blank cell.
inline std::uint8_t CellInk(int row, int column) {
  for (const auto& line : ReadCell(row, column)) {
    for (const std::uint8_t pixel : line) {
      if (pixel != 0) return pixel;
    }
  }
  return 0;
}

}  // namespace testing_support
