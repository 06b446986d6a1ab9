// Converts the console fonts into the 256 code page 437 glyphs for 8, 14 and 16 line cells and
// writes them as a C++ source.
//
//   fontgen FONT_DIRECTORY OUTPUT.cpp
//
// Every glyph is looked up by its Unicode character in the fonts' Unicode tables, never by its
// position: the fonts are not ordered like code page 437. Where a font lists one glyph for several
// code page 437 characters, the glyph is taken only for the first of them. Each cell height has a
// primary font and a few named fill fonts for the characters the primary lacks. The 8 line fonts
// lack or mislabel some characters that no other 8 line font has; those are reduced from the
// finished 16 line glyphs, keeping the 16 line rows that equal the 8 line font's rows most often.
// Exits non-zero if any non-blank character ends up without a glyph, or if two characters that do
// not look alike end up with the same glyph.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437_table.h"

namespace {

using Rows = std::vector<std::uint8_t>;

struct PsfFont {
  std::string name;
  int height = 0;
  std::vector<Rows> glyphs;
  // Single characters only, not sequences, and no stand-ins (see LoadPsf1).
  std::map<char32_t, int> glyphOfCharacter;
};

struct FillSource {
  std::string file;
  std::vector<char32_t> characters;  // the only characters taken from this font
};

struct CellSpec {
  int height = 0;
  std::string primary;
  std::vector<FillSource> fills;
  // Characters no usable font of this height has: reduced from the 16 line glyphs.
  std::vector<char32_t> reducedFrom16;
};

// The Uni2 fonts have no double-line box pieces and no ▲▼: they list their single-line pieces and
// their arrows ↑↓ for those, so all of them come from fill fonts of the same VGA design.
// ►◄ are U+25BA/U+25C4; U+25B6 in these fonts is an arrow. VGA14's U+00B6 is blank. The 8 line
// fonts lack ►◄₧⌐∞∩≡ and label other glyphs with most CP437 Greek letters (π shows ≡, δ shows Σ,
// ε shows σ, τ shows ⌠, Γ and Ω show box corners); those come from the 16 line glyphs.
const std::vector<CellSpec> kCells = {
    {16,
     "Uni2-VGA16.psf.gz",
     {{"FullGreek-VGA16.psf.gz",
       {0x263A, 0x263B, 0x2665, 0x2663, 0x2660, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
        0x266B, 0x263C, 0x2195, 0x25AC, 0x21A8, 0x221F, 0x2194, 0x2302, 0x2593, 0x25B2, 0x25BC,
        0x2550, 0x2551, 0x2552, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A,
        0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2563, 0x2564, 0x2565,
        0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C}},
      {"Ethiopian-Goha16.psf.gz", {0x25BA, 0x25C4}}},
     {}},
    // FullCyrSlav-VGA14 has the box pieces of the Uni2 design but lacks eight; FullGreek-VGA14
    // has those eight in that design too, but sets several of its other pieces a row or a column
    // off.
    {14,
     "Uni2-VGA14.psf.gz",
     {{"Ethiopian-Goha14.psf.gz", {0x25BA, 0x25C4, 0x00B6}},
      {"Uni2-Fixed14.psf.gz", {0x20A7, 0x2310, 0x221E, 0x2229, 0x2261, 0x207F}},
      {"FullCyrSlav-VGA14.psf.gz", {0x25B2, 0x25BC, 0x2550, 0x2551, 0x2552, 0x2554, 0x2557, 0x2558,
                                    0x2559, 0x255A, 0x255B, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561,
                                    0x2563, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256C}},
      {"FullGreek-VGA14.psf.gz", {0x2553, 0x2555, 0x2556, 0x255C, 0x2562, 0x2564, 0x2565, 0x256B}}},
     {}},
    // The 8 line mixed single and double pieces of FullGreek-VGA8 are drawn with thin strokes;
    // no 8 line font has others.
    {8,
     "Uni2-VGA8.psf.gz",
     {{"FullGreek-VGA8.psf.gz",
       {0x25B2, 0x25BC, 0x2550, 0x2551, 0x2552, 0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558,
        0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x2562, 0x2563,
        0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C}}},
     {0x25BA, 0x25C4, 0x20A7, 0x2310, 0x221E, 0x2229, 0x2261, 0x03B1, 0x0393, 0x03C0, 0x03A3,
      0x03C3, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x03C6, 0x03B5}},
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) Fail("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer{};
  int got = 0;
  while ((got = gzread(file, buffer.data(), buffer.size())) > 0) {
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  }
  const bool failed = got < 0;
  gzclose(file);
  if (failed) Fail("cannot decompress " + path);
  return data;
}

bool IsCp437Character(char32_t c) {
  return std::find(platform::kCp437Unicode.begin(), platform::kCp437Unicode.end(), c) !=
         platform::kCp437Unicode.end();
}

// PSF version 1: 4 byte header (0x36 0x04, mode, bytes per glyph), 256 or 512 glyphs of one
// byte a row, then the Unicode table: per glyph, 16-bit characters, 0xFFFE before sequences,
// 0xFFFF at the end. A glyph's list starts with the character it depicts and goes on with
// equivalents and approximations: where it names a second code page 437 character, the glyph
// only stands in for that one (─ listed for ═, ↑ for ▲) and is not taken for it.
PsfFont LoadPsf1(const std::string& directory, const std::string& name) {
  const std::string path = directory + "/" + name;
  const std::vector<std::uint8_t> data = ReadGzip(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) Fail(path + ": not a PSF1 font");
  const int mode = data[2];
  PsfFont font;
  font.name = name;
  font.height = data[3];
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  std::size_t at = 4;
  if (data.size() < at + count * font.height) Fail(path + ": truncated glyphs");
  for (std::size_t i = 0; i < count; ++i, at += font.height) {
    font.glyphs.emplace_back(data.begin() + at, data.begin() + at + font.height);
  }
  if ((mode & 0x02) == 0) Fail(path + ": no Unicode table");
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool inSequence = false;
    bool depictsCp437 = false;
    for (;;) {
      if (at + 2 > data.size()) Fail(path + ": truncated Unicode table");
      const char32_t c = data[at] | (data[at + 1] << 8);
      at += 2;
      if (c == 0xFFFF) break;
      if (c == 0xFFFE) {
        inSequence = true;
      } else if (!inSequence) {
        const bool cp437 = IsCp437Character(c);
        if (cp437 && depictsCp437) continue;
        depictsCp437 = depictsCp437 || cp437;
        font.glyphOfCharacter.emplace(c, static_cast<int>(glyph));
      }
    }
  }
  return font;
}

bool IsBlank(const Rows& rows) {
  for (std::uint8_t row : rows) {
    if (row != 0) return false;
  }
  return true;
}

// A glyph with no pixel set is no glyph for a visible character (VGA14 maps U+00B6 to one).
std::optional<Rows> Lookup(const PsfFont& font, char32_t c) {
  const auto found = font.glyphOfCharacter.find(c);
  if (found == font.glyphOfCharacter.end()) return std::nullopt;
  const Rows& rows = font.glyphs[found->second];
  if (IsBlank(rows)) return std::nullopt;
  return rows;
}

bool ShowsBlank(int code) {
  return code == 0 || code == 32 || code == 255;
}

// The half blocks are exact halves of the cell; the 16 line VGA fill font splits ▀▄ 7:9.
std::optional<Rows> HalfBlock(char32_t c, int height) {
  Rows rows(height, 0);
  for (int row = 0; row < height; ++row) {
    const bool upper = row < height / 2;
    switch (c) {
      case 0x2580:
        rows[row] = upper ? 0xFF : 0x00;
        break;
      case 0x2584:
        rows[row] = upper ? 0x00 : 0xFF;
        break;
      case 0x258C:
        rows[row] = 0xF0;
        break;
      case 0x2590:
        rows[row] = 0x0F;
        break;
      default:
        return std::nullopt;
    }
  }
  return rows;
}

struct Glyph {
  Rows rows;
  std::string source;
};

using CellGlyphs = std::array<Glyph, 256>;
using RowChoice = std::array<int, 8>;  // the 16 line rows that make the 8 line rows

// For each 8 line row, the 16 line row equal to it in the most glyphs both primary fonts have
// (the fill fonts would pull the fit towards their own designs).
RowChoice FitRowReduction(const CellGlyphs& tall, const std::string& tallFont,
                          const CellGlyphs& small, const std::string& smallFont) {
  RowChoice pick{};
  for (int row = 0; row < 8; ++row) {
    int bestCount = -1;
    for (int from = 0; from < 16; ++from) {
      int count = 0;
      for (int code = 0; code < 256; ++code) {
        if (ShowsBlank(code) || small[code].source != smallFont || tall[code].source != tallFont) {
          continue;
        }
        count += small[code].rows[row] == tall[code].rows[from] ? 1 : 0;
      }
      if (count > bestCount) {
        bestCount = count;
        pick[row] = from;
      }
    }
  }
  return pick;
}

Rows PickRows(const Rows& tall, const RowChoice& choice) {
  Rows rows;
  for (int from : choice) rows.push_back(tall[from]);
  return rows;
}

bool SharedWithOtherCode(const CellGlyphs& cell, int code, const Rows& rows) {
  for (int other = 0; other < 256; ++other) {
    if (other != code && cell[other].rows == rows) return true;
  }
  return false;
}

// How many of the different rows of `tall` are still among `small`.
int DistinctRowsKept(const Rows& tall, const Rows& small) {
  Rows different = tall;
  std::sort(different.begin(), different.end());
  different.erase(std::unique(different.begin(), different.end()), different.end());
  int kept = 0;
  for (std::uint8_t row : different) {
    kept += std::find(small.begin(), small.end(), row) != small.end() ? 1 : 0;
  }
  return kept;
}

// The fitted rows can drop just the stroke that sets a glyph apart (ε loses its bar and shows
// c). Then: of the choices of 8 of the 16 rows, in order, that give a glyph no other code has,
// those keeping most of the tall glyph's different rows, of them the nearest to the fitted rows
// (least sum of squared shifts), of them the first.
std::optional<RowChoice> DistinctRowChoice(const CellGlyphs& cell, int code, const Rows& tall,
                                           const RowChoice& fitted) {
  std::optional<RowChoice> best;
  int bestKept = -1;
  int bestShift = 0;
  for (unsigned mask = 0; mask < (1u << 16); ++mask) {
    if (std::popcount(mask) != 8) continue;
    RowChoice choice{};
    int shift = 0;
    for (int from = 0, row = 0; from < 16; ++from) {
      if ((mask & (1u << from)) == 0) continue;
      choice[row] = from;
      shift += (from - fitted[row]) * (from - fitted[row]);
      ++row;
    }
    const Rows rows = PickRows(tall, choice);
    if (IsBlank(rows) || SharedWithOtherCode(cell, code, rows)) continue;
    const int kept = DistinctRowsKept(tall, rows);
    if (!best || kept > bestKept || (kept == bestKept && shift < bestShift) ||
        (kept == bestKept && shift == bestShift && choice < *best)) {
      best = choice;
      bestKept = kept;
      bestShift = shift;
    }
  }
  return best;
}

std::string RowsText(const RowChoice& choice) {
  std::string text = "rows";
  for (int from : choice) text += " " + std::to_string(from);
  return text;
}

// Only the blanks look alike in code page 437; any other codes sharing a bitmap mean a font
// listed a glyph as a stand-in or a reduction lost what tells two characters apart.
void CheckGlyphsDistinct(const CellGlyphs& cell, int height) {
  std::map<Rows, std::vector<int>> codesOf;
  for (int code = 0; code < 256; ++code) {
    if (!ShowsBlank(code)) codesOf[cell[code].rows].push_back(code);
  }
  std::string shared;
  for (const auto& [rows, codes] : codesOf) {
    if (codes.size() < 2) continue;
    shared += " ";
    for (std::size_t i = 0; i < codes.size(); ++i) {
      shared += (i == 0 ? "" : "=") + std::to_string(codes[i]) + "(" +
                Hex(platform::kCp437Unicode[codes[i]]) + ")";
    }
  }
  if (!shared.empty()) {
    Fail(std::to_string(height) + " line cells: codes sharing one glyph:" + shared);
  }
}

CellGlyphs BuildCell(const std::string& directory, const CellSpec& layout,
                     const CellGlyphs* sixteen) {
  const PsfFont primary = LoadPsf1(directory, layout.primary);
  if (primary.height != layout.height) Fail(layout.primary + ": unexpected cell height");
  std::vector<PsfFont> fills;
  for (const FillSource& fill : layout.fills) {
    fills.push_back(LoadPsf1(directory, fill.file));
    if (fills.back().height != layout.height) Fail(fill.file + ": unexpected cell height");
  }

  CellGlyphs cell;
  for (int code = 0; code < 256; ++code) {
    const char32_t c = platform::kCp437Unicode[code];
    Glyph& glyph = cell[code];
    if (ShowsBlank(code)) {
      glyph = {Rows(layout.height, 0), "blank"};
      continue;
    }
    if (auto rows = HalfBlock(c, layout.height)) {
      glyph = {*rows, "half of the cell"};
      continue;
    }
    if (std::find(layout.reducedFrom16.begin(), layout.reducedFrom16.end(), c) !=
        layout.reducedFrom16.end()) {
      continue;
    }
    if (auto rows = Lookup(primary, c)) {
      glyph = {*rows, primary.name};
      continue;
    }
    for (std::size_t i = 0; i < layout.fills.size() && glyph.rows.empty(); ++i) {
      for (char32_t wanted : layout.fills[i].characters) {
        if (wanted != c) continue;
        if (auto rows = Lookup(fills[i], c)) glyph = {*rows, fills[i].name};
      }
    }
  }

  if (!layout.reducedFrom16.empty()) {
    if (sixteen == nullptr || layout.height != 8) Fail("only 8 line cells are reduced from 16");
    const RowChoice pick = FitRowReduction(*sixteen, kCells.front().primary, cell, primary.name);
    std::vector<int> reduced;
    for (char32_t wanted : layout.reducedFrom16) {
      for (int code = 0; code < 256; ++code) {
        if (platform::kCp437Unicode[code] != wanted) continue;
        reduced.push_back(code);
        cell[code] = {PickRows((*sixteen)[code].rows, pick),
                      "16 line glyph (" + (*sixteen)[code].source + "), " + RowsText(pick)};
      }
    }
    for (int code : reduced) {
      const Rows& tall = (*sixteen)[code].rows;
      if (!SharedWithOtherCode(cell, code, cell[code].rows)) continue;
      if (auto choice = DistinctRowChoice(cell, code, tall, pick)) {
        cell[code] = {PickRows(tall, *choice), "16 line glyph (" + (*sixteen)[code].source + "), " +
                                                   RowsText(*choice) +
                                                   " to tell it from the others"};
      }
    }
  }

  std::string missing;
  for (int code = 0; code < 256; ++code) {
    if (cell[code].rows.empty() || (!ShowsBlank(code) && IsBlank(cell[code].rows))) {
      missing += " " + std::to_string(code) + "=" + Hex(platform::kCp437Unicode[code]);
    }
  }
  if (!missing.empty()) {
    Fail("no glyph for " + std::to_string(layout.height) + " line cells:" + missing);
  }
  CheckGlyphsDistinct(cell, layout.height);
  return cell;
}

void WriteSource(const std::string& path, const std::vector<CellGlyphs>& cells) {
  std::ofstream out(path);
  if (!out) Fail("cannot write " + path);
  out << "// Generated by tools/fontgen from the console fonts of console-setup-linux.\n"
         "// Do not edit.\n\n"
         "#include \"platform/font_data.h\"\n\n"
         "namespace platform::font_data {\n";
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    const int height = kCells[i].height;
    const CellGlyphs& cell = cells[i];
    out << "\n// " << height << " line cells: " << kCells[i].primary << ", except\n";
    for (int code = 0; code < 256; ++code) {
      const Glyph& glyph = cell[code];
      if (glyph.source == kCells[i].primary || glyph.source == "blank") continue;
      out << "//   " << code << " " << Hex(platform::kCp437Unicode[code]) << ": " << glyph.source
          << "\n";
    }
    out << "const std::array<std::uint8_t, 256 * " << height << "> kGlyphs" << height << " = {\n";
    for (int code = 0; code < 256; ++code) {
      out << "   ";
      for (std::uint8_t row : cell[code].rows) {
        char text[8];
        std::snprintf(text, sizeof text, " 0x%02X,", row);
        out << text;
      }
      out << "  // " << code << "\n";
    }
    out << "};\n";
  }
  out << "\n}  // namespace platform::font_data\n";
  if (!out.flush()) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FONT_DIRECTORY OUTPUT.cpp\n");
    return 2;
  }
  try {
    // 16 comes first: the 8 line cells need it.
    std::vector<CellGlyphs> cells;
    for (const CellSpec& layout : kCells) {
      cells.push_back(BuildCell(argv[1], layout, cells.empty() ? nullptr : &cells.front()));
    }
    WriteSource(argv[2], cells);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
