// Code page 437 glyphs, converted at build time from the console fonts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The rows of glyph `code` for cells 8, 14 or 16 lines high: one byte a row, bit 7 the
// leftmost column. Any other height gives an empty span.
std::span<const std::uint8_t> GlyphRows(int cellHeight, std::uint8_t code);

// Whether column `x` (from 0) of a cell shows a pixel of glyph `code` on the line whose font row
// is `rowBits`. Columns 0 to 7 are the font's; nine-pixel cells repeat the eighth column in the
// ninth for the line-drawing codes 192 to 223, so that frames join up, and leave it blank for
// the rest.
inline bool GlyphPixelSet(std::uint8_t rowBits, std::uint8_t code, int x) {
  if (x < 8) return ((rowBits >> (7 - x)) & 1) != 0;
  return code >= 192 && code <= 223 && (rowBits & 1) != 0;
}

// The Unicode character that shows CP437 `code` (0 maps to U+0020).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code 128 to 255 whose character is `character`, or nullopt.
std::optional<std::uint8_t> Cp437UpperHalfCode(char32_t character);

}  // namespace platform
