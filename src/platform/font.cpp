/*
 * Looks up glyph rows and characters in constant tables. Spans from GlyphRows point into those
 * tables, so nothing is copied.
 */
#include "platform/font.h"

#include "platform/cp437_table.h"
#include "platform/font_data.h"

namespace platform {

std::span<const std::uint8_t> GlyphRows(int cellHeight, std::uint8_t code) {
  // Glyphs lie back to back: code 65 at height 16 starts at byte 65 * 16 = 1040.
  const std::size_t at = static_cast<std::size_t>(code) * static_cast<std::size_t>(cellHeight);
  switch (cellHeight) {
    case 8:
      return std::span(font_data::kGlyphs8).subspan(at, 8);
    case 14:
      return std::span(font_data::kGlyphs14).subspan(at, 14);
    case 16:
      return std::span(font_data::kGlyphs16).subspan(at, 16);
    default:
      return {};
  }
}

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kCp437Unicode[code];
}

std::optional<std::uint8_t> Cp437UpperHalfCode(char32_t character) {
  // Codes below 128 are not searched, so 'A' gives nullopt.
  for (int code = 128; code < 256; ++code) {
    if (kCp437Unicode[static_cast<std::size_t>(code)] == character) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

}  // namespace platform
