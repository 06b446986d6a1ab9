// Reading text cells back from the virtual screen, for tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontends/common/screen_text.h"
#include "platform/font.h"
#include "platform/screen.h"

namespace testing_support {

// A screen of `mode` with every pixel 0, standing apart from the program's own screen.
inline platform::ScreenState BlankScreen(int mode) {
  return platform::ClearedScreen(*platform::FindMode(mode));
}

// The pixels of a cell, line by line; lines below the screen's bottom are left out.
using CellPixels = std::vector<std::vector<std::uint8_t>>;

inline CellPixels ReadCell(int row, int column) {
  const platform::ScreenState& s = platform::screen;
  CellPixels cell;
  const int left = (column - 1) * s.cellWidth;
  const int top = (row - 1) * s.cellHeight;
  for (int y = top; y < top + s.cellHeight && y < s.height; ++y) {
    const auto line = s.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s.width + left;
    cell.emplace_back(line, line + s.cellWidth);
  }
  return cell;
}

// Glyph `code` of the current mode's font as a cell would show it in `ink`, with any columns
// past the eighth blank and the lines clipped like the cell at `row`.
inline CellPixels GlyphCell(std::uint8_t code, std::uint8_t ink, int row) {
  const platform::ScreenState& s = platform::screen;
  const std::span<const std::uint8_t> glyph = platform::GlyphRows(s.cellHeight, code);
  CellPixels cell;
  const int top = (row - 1) * s.cellHeight;
  for (int line = 0; line < s.cellHeight && top + line < s.height; ++line) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.cellWidth), 0);
    for (int x = 0; x < 8; ++x) {
      if ((glyph[static_cast<std::size_t>(line)] >> (7 - x)) & 1) {
        pixels[static_cast<std::size_t>(x)] = ink;
      }
    }
    cell.push_back(pixels);
  }
  return cell;
}

// A cell filled with one value (graphics left alone, or a cleared cell).
inline CellPixels UniformCell(std::uint8_t value, int row) {
  const platform::ScreenState& s = platform::screen;
  const int top = (row - 1) * s.cellHeight;
  const int lines = std::min(s.cellHeight, s.height - top);
  return CellPixels(static_cast<std::size_t>(lines),
                    std::vector<std::uint8_t>(static_cast<std::size_t>(s.cellWidth), value));
}

// The code the program's screen shows in a cell (see frontends::CellCode).
inline std::optional<std::uint8_t> CellCode(int row, int column) {
  return frontends::CellCode(platform::screen, row, column);
}

// The text of `length` cells from `row`, `column`; an unreadable cell reads as '\0'.
inline std::string ReadText(int row, int column, int length) {
  return frontends::CellCodes(platform::screen, row, column, length);
}

}  // namespace testing_support
