// The code page 437 glyphs converted at build time (see tools/fontgen): 256 glyphs in code
// order, one byte a row, bit 7 the leftmost column.
#pragma once

#include <array>
#include <cstdint>

namespace platform::font_data {

extern const std::array<std::uint8_t, 256 * 8> kGlyphs8;
extern const std::array<std::uint8_t, 256 * 14> kGlyphs14;
extern const std::array<std::uint8_t, 256 * 16> kGlyphs16;

}  // namespace platform::font_data
