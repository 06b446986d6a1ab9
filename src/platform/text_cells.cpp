// Cells are painted straight into the framebuffer; the glyph bitmaps come from the font table
// whose height matches the mode's cell (mode 3 uses the 14-line font in 9-pixel-wide cells).
#include "platform/text_cells.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/font.h"
#include "platform/screen.h"

namespace platform {

void DrawCell(int row, int column, std::uint8_t code) {
  const std::span<const std::uint8_t> glyph = GlyphRows(screen.cellHeight, code);
  const std::uint8_t ink =
      screen.colours == 2 ? std::uint8_t{1} : static_cast<std::uint8_t>(screen.textColour);
  const int left = (column - 1) * screen.cellWidth;
  const int top = (row - 1) * screen.cellHeight;
  const int right = std::min(left + screen.cellWidth, screen.width);
  // A row past the bottom paints nothing: with 16-line cells on 400 lines, row 26 gives top 400
  // and bottom 400. Nothing clamps the low side, so row and column must be at least 1.
  const int bottom = std::min(top + screen.cellHeight, screen.height);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t rowBits = glyph[static_cast<std::size_t>(y - top)];
    std::uint8_t* line = screen.pixels.data() + static_cast<std::size_t>(y) * screen.width;
    for (int x = left; x < right; ++x) {
      // In 9-pixel cells x - left reaches 8, one past the eight bits of rowBits.
      line[x] = GlyphPixelSet(rowBits, code, x - left) ? ink : std::uint8_t{0};
    }
  }
  ++screen.generation;
}

void ScrollTextArea() {
  const std::size_t width = static_cast<std::size_t>(screen.width);
  const std::size_t cellLines = static_cast<std::size_t>(screen.cellHeight);
  // With 25 rows of 16 lines this is 24 * 16 = 384; the cap at the buffer's line count keeps
  // areaEnd inside the pixels.
  const std::size_t areaLines = std::min<std::size_t>(
      static_cast<std::size_t>(screen.textRows - 1) * cellLines, screen.pixels.size() / width);
  auto begin = screen.pixels.begin();
  const auto areaEnd = begin + static_cast<std::ptrdiff_t>(areaLines * width);
  const auto lastRow = areaEnd - static_cast<std::ptrdiff_t>(cellLines * width);
  // Source and destination overlap; a forward copy is correct because the destination starts
  // first. The fill must come after it, since lastRow is still being read here.
  std::copy(begin + static_cast<std::ptrdiff_t>(cellLines * width), areaEnd, begin);
  std::fill(lastRow, areaEnd, std::uint8_t{0});
  ++screen.generation;
}

}  // namespace platform
