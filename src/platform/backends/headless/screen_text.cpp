// A cell's mask (which pixels are not colour 0) is looked up among the masks of all 256 glyphs
// as they appear in a cell of that size; the tables are built once per cell shape.
#include "platform/backends/headless/screen_text.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/font.h"
#include "platform/palette.h"

namespace platform {
namespace {

// Two bytes a line (cells are at most 9 pixels wide), bit 15 the leftmost pixel.
using Mask = std::string;

void AppendLine(Mask& mask, unsigned bits) {
  mask.push_back(static_cast<char>(bits >> 8));
  mask.push_back(static_cast<char>(bits & 0xFFu));
}

// The pixels glyph `code` sets on line `line` of a cell `cellWidth` wide.
unsigned GlyphLine(int cellWidth, int cellHeight, std::uint8_t code, int line) {
  const std::uint8_t row = GlyphRows(cellHeight, code)[static_cast<std::size_t>(line)];
  unsigned bits = static_cast<unsigned>(row) << 8;
  // Nine-pixel cells repeat the eighth column for the line-drawing codes, else leave it blank.
  if (cellWidth == 9 && code >= 192 && code <= 223 && (row & 1u) != 0) bits |= 0x80u;
  return bits;
}

bool PreferredOver(std::uint8_t candidate, std::uint8_t current) {
  const auto printable = [](std::uint8_t code) { return code >= 32 && code <= 126; };
  if (printable(candidate) != printable(current)) return printable(candidate);
  return candidate < current;
}

using GlyphTable = std::unordered_map<Mask, std::uint8_t>;

const GlyphTable& GlyphsFor(int cellWidth, int cellHeight, int visibleLines) {
  static std::map<std::tuple<int, int, int>, GlyphTable> tables;
  const auto key = std::make_tuple(cellWidth, cellHeight, visibleLines);
  auto found = tables.find(key);
  if (found != tables.end()) return found->second;
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<std::uint8_t>(code);
    Mask mask;
    for (int line = 0; line < visibleLines; ++line) {
      AppendLine(mask, GlyphLine(cellWidth, cellHeight, glyph, line));
    }
    const auto [entry, inserted] = table.emplace(mask, glyph);
    if (!inserted && PreferredOver(glyph, entry->second)) entry->second = glyph;
  }
  return tables.emplace(key, std::move(table)).first->second;
}

void AppendUtf8(std::string& text, char32_t character) {
  const auto put = [&text](unsigned value) { text.push_back(static_cast<char>(value)); };
  const auto c = static_cast<unsigned>(character);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0u | (c >> 6));
    put(0x80u | (c & 0x3Fu));
  } else if (c < 0x10000) {
    put(0xE0u | (c >> 12));
    put(0x80u | ((c >> 6) & 0x3Fu));
    put(0x80u | (c & 0x3Fu));
  } else {
    put(0xF0u | (c >> 18));
    put(0x80u | ((c >> 12) & 0x3Fu));
    put(0x80u | ((c >> 6) & 0x3Fu));
    put(0x80u | (c & 0x3Fu));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// What the cell at pixel (left, top) reads as.
char32_t ReadCell(const ScreenState& screenState, int left, int top, int visibleLines) {
  const int cellWidth = screenState.cellWidth;
  Mask mask;
  bool anySet = false;
  std::uint32_t colour = 0;
  for (int line = 0; line < visibleLines; ++line) {
    const std::size_t start = static_cast<std::size_t>(top + line) * screenState.width + left;
    unsigned bits = 0;
    for (int x = 0; x < cellWidth; ++x) {
      const std::uint8_t pixel = screenState.pixels[start + static_cast<std::size_t>(x)];
      if (pixel == 0) continue;
      const std::uint32_t rgb = PaletteRgb(screenState, pixel);
      if (anySet && rgb != colour) return kReplacement;
      anySet = true;
      colour = rgb;
      bits |= 0x8000u >> x;
    }
    AppendLine(mask, bits);
  }
  if (!anySet) return U' ';
  const GlyphTable& glyphs = GlyphsFor(cellWidth, screenState.cellHeight, visibleLines);
  const auto found = glyphs.find(mask);
  if (found == glyphs.end()) return kReplacement;
  return Cp437ToUnicode(found->second);
}

}  // namespace

std::string ScreenText(const ScreenState& screenState) {
  std::string text;
  const int columns = std::min(screenState.textColumns, screenState.width / screenState.cellWidth);
  for (int row = 0; row < screenState.textRows; ++row) {
    const int top = row * screenState.cellHeight;
    const int visibleLines =
        std::max(0, std::min(screenState.cellHeight, screenState.height - top));
    for (int column = 0; column < columns; ++column) {
      AppendUtf8(text, visibleLines > 0 ? ReadCell(screenState, column * screenState.cellWidth, top,
                                                   visibleLines)
                                        : U' ');
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace platform
