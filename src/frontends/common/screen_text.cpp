// A cell's mask (which pixels are not colour 0) is looked up among the masks of all 256 glyphs
// as they appear in a cell of that size; the tables are built once per cell shape.
#include "frontends/common/screen_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/font.h"
#include "platform/palette.h"

namespace frontends {
namespace {

// Two bytes a line (cells are at most 9 pixels wide), bit 15 the leftmost pixel.
using Mask = std::string;

// The high byte goes first, the same order in which ReadCell writes its lines; the two must agree,
// because masks are compared byte for byte.
void AppendLine(Mask& mask, unsigned bits) {
  mask.push_back(static_cast<char>(bits >> 8));
  mask.push_back(static_cast<char>(bits & 0xFFu));
}

// The pixels glyph `code` sets on line `line` of a cell `cellWidth` wide.
unsigned GlyphLine(int cellWidth, int cellHeight, std::uint8_t code, int line) {
  const std::uint8_t row = platform::GlyphRows(cellHeight, code)[static_cast<std::size_t>(line)];
  unsigned bits = 0;
  // Pixel 0 sets 0x8000 and pixel 8 sets 0x0080, so the ninth pixel of a wide cell is the top bit
  // of the second byte.
  for (int x = 0; x < cellWidth; ++x) {
    if (platform::GlyphPixelSet(row, code, x)) bits |= 0x8000u >> x;
  }
  return bits;
}

// Settles which of two codes with the same mask is reported. Between 20 and 65 it picks 65, the
// printable one; between 7 and 9 it picks 7, the lower.
bool PreferredOver(std::uint8_t candidate, std::uint8_t current) {
  const auto printable = [](std::uint8_t code) { return code >= 32 && code <= 126; };
  if (printable(candidate) != printable(current)) return printable(candidate);
  return candidate < current;
}

struct GlyphTable {
  // The code a mask reads as.
  std::unordered_map<Mask, std::uint8_t> codes;
  // What a cell showing each code's glyph reads as.
  std::array<std::uint8_t, 256> readsAs;
};

// Builds the table for a cell shape on first use and keeps it. The visible line count is part of
// the key because a clipped row has shorter masks, under which more glyphs may look alike. The
// returned reference stays valid as later shapes are added, since a std::map does not move its
// entries.
const GlyphTable& GlyphsFor(int cellWidth, int cellHeight, int visibleLines) {
  static std::map<std::tuple<int, int, int>, GlyphTable> tables;
  const auto key = std::make_tuple(cellWidth, cellHeight, visibleLines);
  auto found = tables.find(key);
  if (found != tables.end()) return found->second;
  GlyphTable table;
  std::array<Mask, 256> masks;
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<std::uint8_t>(code);
    Mask& mask = masks[static_cast<std::size_t>(code)];
    for (int line = 0; line < visibleLines; ++line) {
      AppendLine(mask, GlyphLine(cellWidth, cellHeight, glyph, line));
    }
    // emplace leaves an existing entry alone, so a shared mask keeps its first code unless the new
    // one is preferred. Codes come in rising order, so that happens only when a printable code
    // meets an unprintable one.
    const auto [entry, inserted] = table.codes.emplace(mask, glyph);
    if (!inserted && PreferredOver(glyph, entry->second)) entry->second = glyph;
  }
  // A second pass, because the code a mask reads as can still change until every glyph has been
  // entered.
  for (std::size_t code = 0; code < masks.size(); ++code) {
    table.readsAs[code] = table.codes.at(masks[code]);
  }
  return tables.emplace(key, std::move(table)).first->second;
}

// Leading bits go in the first byte and six bits in each byte after it: U+00E9 becomes C3 A9, and
// U+FFFD becomes EF BF BD.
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

// Counts only columns that fit whole in the width, so reading a cell never runs past the right
// edge: 80 columns of 9 pixels on a 640-pixel screen give 71.
int TextColumns(const platform::ScreenState& screenState) {
  return std::min(screenState.textColumns, screenState.width / screenState.cellWidth);
}

int VisibleLines(const platform::ScreenState& screenState, int row) {
  const int top = (row - 1) * screenState.cellHeight;
  return std::max(0, std::min(screenState.cellHeight, screenState.height - top));
}

// The code of the cell at `row`, `column` (on the text screen), its mask made in `mask`, whose
// storage is reused.
std::optional<std::uint8_t> ReadCell(const platform::ScreenState& screenState, int row, int column,
                                     Mask& mask) {
  // The pixel address is computed without a bounds check, so callers must pass a row and column on
  // the text screen: CellCode tests them and Text loops within them.
  const int cellWidth = screenState.cellWidth;
  const int visibleLines = VisibleLines(screenState, row);
  const std::uint8_t* cell =
      screenState.pixels.data() +
      static_cast<std::size_t>((row - 1) * screenState.cellHeight) * screenState.width +
      static_cast<std::size_t>((column - 1) * cellWidth);
  // No clearing is needed: the loop writes both bytes of every line before the mask is looked up,
  // and an early return leaves a mask nobody reads.
  mask.resize(static_cast<std::size_t>(visibleLines) * 2);
  char* out = mask.data();
  bool anySet = false;
  std::uint8_t firstNumber = 0;
  std::uint32_t colour = 0;
  for (int line = 0; line < visibleLines; ++line, cell += screenState.width) {
    unsigned bits = 0;
    // Most lines of most cells are colour 0 only: eight of their pixels at once.
    int x = 0;
    // Narrower cells skip this, since eight bytes would take in pixels of the next cell. memcpy
    // allows any alignment. After a zero result only the ninth pixel of a 9-wide cell is left to
    // test.
    if (cellWidth >= 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, cell, sizeof eight);
      if (eight == 0) x = 8;
    }
    for (; x < cellWidth; ++x) {
      const std::uint8_t pixel = cell[x];
      if (pixel == 0) continue;
      // The first set pixel fixes the cell's colour. Later ones are compared by number first,
      // which spares most palette lookups, then by RGB, so two palette numbers showing the same
      // colour still count as one.
      if (!anySet) {
        anySet = true;
        firstNumber = pixel;
        colour = platform::PaletteRgb(screenState, pixel);
      } else if (pixel != firstNumber && platform::PaletteRgb(screenState, pixel) != colour) {
        return std::nullopt;
      }
      bits |= 0x8000u >> x;
    }
    *out++ = static_cast<char>(bits >> 8);
    *out++ = static_cast<char>(bits & 0xFFu);
  }
  // Blank cells are settled without a table lookup. A row with no visible lines ends here too and
  // reads as spaces.
  if (!anySet) return std::uint8_t{' '};
  const GlyphTable& glyphs = GlyphsFor(cellWidth, screenState.cellHeight, visibleLines);
  const auto found = glyphs.codes.find(mask);
  if (found == glyphs.codes.end()) return std::nullopt;
  return found->second;
}

// Whether the cell's reading `code` is what the program printed there (a blank cell always is:
// it shows nothing).
bool ShowsWhatWasPrinted(const platform::ScreenState& screenState, int row, int column,
                         std::uint8_t code) {
  if (code == ' ') return true;
  // The index uses the full textColumns, not the clipped TextColumns, because the printed codes
  // are laid out by whole text rows.
  const std::size_t at = static_cast<std::size_t>(row - 1) * screenState.textColumns +
                         static_cast<std::size_t>(column - 1);
  // A cell beyond the end of the printed codes counts as a printed space.
  const std::uint8_t printed = at < screenState.printed.size() ? screenState.printed[at] : ' ';
  const GlyphTable& glyphs =
      GlyphsFor(screenState.cellWidth, screenState.cellHeight, VisibleLines(screenState, row));
  // The printed code is first turned into what its glyph reads as. Compared directly, a printed
  // code that shares its glyph with a preferred one would be taken for graphics.
  return glyphs.readsAs[printed] == code;
}

enum class Cells { AsShown, AsPrinted };

std::string Text(const platform::ScreenState& screenState, Cells cells) {
  std::string text;
  // One mask serves the whole screen, so its storage is not allocated again for each cell.
  Mask mask;
  const int columns = TextColumns(screenState);
  for (int row = 1; row <= screenState.textRows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      std::optional<std::uint8_t> code = ReadCell(screenState, row, column, mask);
      // A cell that is readable but shows something else than was printed is treated like an
      // unreadable one.
      if (code && cells == Cells::AsPrinted &&
          !ShowsWhatWasPrinted(screenState, row, column, *code)) {
        code.reset();
      }
      AppendUtf8(text, code ? platform::Cp437ToUnicode(*code) : kReplacement);
    }
    text.push_back('\n');
  }
  return text;
}

}  // namespace

std::optional<std::uint8_t> CellCode(const platform::ScreenState& screenState, int row,
                                     int column) {
  // This test must come before ReadCell, which does not check its arguments.
  if (row < 1 || row > screenState.textRows || column < 1 || column > TextColumns(screenState)) {
    return std::nullopt;
  }
  Mask mask;
  return ReadCell(screenState, row, column, mask);
}

std::string CellCodes(const platform::ScreenState& screenState, int row, int column, int length) {
  std::string codes;
  // Cells past the right edge also give '\0', so the result has `length` bytes whenever `length`
  // is not negative. A cell that reads as code 0 cannot be told from an unreadable one here.
  for (int c = column; c < column + length; ++c) {
    codes.push_back(static_cast<char>(CellCode(screenState, row, c).value_or(0)));
  }
  return codes;
}

std::string ScreenText(const platform::ScreenState& screenState) {
  return Text(screenState, Cells::AsShown);
}

std::string PrintedText(const platform::ScreenState& screenState) {
  return Text(screenState, Cells::AsPrinted);
}

}  // namespace frontends
