// Cells are painted straight into the framebuffer; the glyph bitmaps come from the font table
// whose height matches the mode's cell (mode 3 uses the 14-line font in 9-pixel-wide cells).
#include "platform/text_cells.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/font.h"
#include "platform/screen.h"

namespace platform {

namespace {

// Codes lie row after row, textColumns to each, so at 80 columns row 2 starts at index 80. The row
// after a range serves as its end pointer.
std::uint8_t* PrintedRow(int row) {
  return screen.printed.data() + static_cast<std::size_t>(row - 1) * screen.textColumns;
}

}  // namespace

void DrawCell(int row, int column, std::uint8_t code) {
  const std::span<const std::uint8_t> glyph = GlyphRows(screen.cellHeight, code);
  const std::uint8_t ink =
      screen.colours == 2 ? std::uint8_t{1} : static_cast<std::uint8_t>(screen.textColour);
  const int left = (column - 1) * screen.cellWidth;
  const int top = (row - 1) * screen.cellHeight;
  // Cells can reach past the pixels: unclipped, the right edge would spill into the next line and
  // the bottom would run beyond the buffer.
  const int right = std::min(left + screen.cellWidth, screen.width);
  const int bottom = std::min(top + screen.cellHeight, screen.height);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t rowBits = glyph[static_cast<std::size_t>(y - top)];
    std::uint8_t* line = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    for (int x = left; x < right; ++x) {
      line[x] = GlyphPixelSet(rowBits, code, x - left) ? ink : std::uint8_t{0};
    }
  }
  PrintedRow(row)[column - 1] = code;
  ++screen.generation;
}

void ScrollTextArea() {
  const std::size_t width = static_cast<std::size_t>(screen.width);
  const std::size_t cellLines = static_cast<std::size_t>(screen.cellHeight);
  const std::size_t areaLines = std::min<std::size_t>(
      static_cast<std::size_t>(screen.textRows - 1) * cellLines, screen.pixels.size() / width);
  auto begin = screen.pixels.begin();
  const auto areaEnd = begin + static_cast<std::ptrdiff_t>(areaLines * width);
  const auto lastRow = areaEnd - static_cast<std::ptrdiff_t>(cellLines * width);
  // Source and target overlap; a forward copy is sound because the target starts first. Clearing
  // must wait, since the last row's old pixels move up here.
  std::copy(begin + static_cast<std::ptrdiff_t>(cellLines * width), areaEnd, begin);
  std::fill(lastRow, areaEnd, std::uint8_t{0});
  const int areaRows = screen.textRows - 1;
  // A single text row leaves no area to scroll. With one area row the copy is empty and the fill
  // alone clears it.
  if (areaRows >= 1) {
    std::copy(PrintedRow(2), PrintedRow(areaRows + 1), PrintedRow(1));
    std::fill(PrintedRow(areaRows), PrintedRow(areaRows + 1), std::uint8_t{' '});
  }
  ++screen.generation;
}

void ForgetPrintedCells(int left, int top, int right, int bottom) {
  // The cells whose first and last pixels both lie inside.
  const auto firstCell = [](int from, int size) { return (from + size - 1) / size; };
  // Rounds up to leave out a cell cut by the left edge: with 8-pixel cells, left 8 gives column 1
  // (from 0), left 9 gives 2.
  const int fromColumn = firstCell(left, screen.cellWidth);
  // The right edge is inclusive: 15 gives column 1, 14 only column 0. When no cell fits, the end
  // falls below the start and nothing is cleared.
  const int toColumn = std::min((right + 1) / screen.cellWidth, screen.textColumns) - 1;
  const int fromRow = firstCell(top, screen.cellHeight);
  // A last row the screen's bottom cuts is whole once its visible lines are.
  const int lastLine =
      bottom >= screen.height - 1 ? screen.textRows * screen.cellHeight - 1 : bottom;
  // For 25 rows of 14 lines on 348 lines, bottom 347 becomes 349, so row 24 (from 0) counts; 347
  // itself would stop at 23.
  const int toRow = std::min((lastLine + 1) / screen.cellHeight, screen.textRows) - 1;
  for (int row = fromRow; row <= toRow; ++row) {
    std::uint8_t* line = PrintedRow(row + 1);
    for (int column = fromColumn; column <= toColumn; ++column) line[column] = ' ';
  }
}

}  // namespace platform
