// Code page 437 glyphs, converted at build time from the console fonts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// The rows of glyph `code` for cells 8, 14 or 16 lines high: one byte a row, bit 7 the
// leftmost column. Any other height gives an empty span.
std::span<const std::uint8_t> GlyphRows(int cellHeight, std::uint8_t code);

// The Unicode character that shows CP437 `code` (0 maps to U+0020).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code 128 to 255 whose character is `character`, or nullopt.
std::optional<std::uint8_t> Cp437UpperHalfCode(char32_t character);

}  // namespace platform
