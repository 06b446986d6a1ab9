/*
 * Checks the mapping from code page 437 to Unicode and the glyph bitmaps for cells of 8, 14 and 16
 * lines. Some tests compare glyphs with console font files, read from a directory fixed at compile
 * time; others check properties of the bitmaps alone, such as double lines, shades and uniqueness.
 * For the comparisons, ReadPsf1 unpacks and parses a file, Font caches the result by name, and
 * Glyph copies the platform's rows into the same Rows type. A font is searched by Unicode value,
 * not by code, because its glyph order is its own.
 */
#include "platform/font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::uint8_t>;

// A separate, minimal PSF1 reader, so the converted glyphs are checked against the files.
struct Psf1 {
  int height = 0;
  // One byte per pixel row, top row first.
  std::vector<Rows> glyphs;
  // Leads from a Unicode character to its glyph index; several characters may share one glyph.
  std::map<char32_t, int> indexOf;
};

// Reports trouble through the test framework but still returns, because ASSERT macros need a void
// function. If the file can't be opened, data stays empty, the header check fails and an empty
// font of height 0 comes back.
Psf1 ReadPsf1(const std::string& name) {
  const std::string path = std::string(ONDREVI2_CONSOLEFONTS) + "/" + name;
  gzFile file = gzopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  std::vector<std::uint8_t> data;
  if (file != nullptr) {
    std::uint8_t buffer[4096];
    int got = 0;
    // gzread gives 0 at the end of the file and a negative number on an error; both end the loop.
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
      data.insert(data.end(), buffer, buffer + got);
    gzclose(file);
  }
  Psf1 font;
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
    ADD_FAILURE() << path << " is not PSF1";
    return font;
  }
  // Byte 3 of the header is the size of a glyph in bytes. PSF1 glyphs are 8 pixels wide, one byte
  // per row, so this is also the height.
  font.height = data[3];
  // Bit 0 of the mode byte tells a font of 512 glyphs from one of 256.
  const int count = (data[2] & 1) ? 512 : 256;
  std::size_t at = 4;
  // Glyphs follow the 4 byte header without gaps: at height 16, glyph 1 takes bytes 20 to 35.
  // After the loop, at stands on the Unicode table.
  for (int i = 0; i < count; ++i, at += font.height) {
    font.glyphs.emplace_back(data.begin() + at, data.begin() + at + font.height);
  }
  for (int i = 0; i < count; ++i) {
    bool sequence = false;
    // The table has one list per glyph, of 16 bit values with the low byte first: 0x3A, 0x26 reads
    // as 0x263A. 0xFFFF closes a list. 0xFFFE starts the combined sequences, whose values don't
    // stand for the glyph alone, so the rest of that list is skipped.
    for (char32_t c = 0; (c = data[at] | (data[at + 1] << 8)) != 0xFFFF; at += 2) {
      if (c == 0xFFFE) sequence = true;
      // emplace keeps an existing entry, so a character listed for two glyphs stays with the
      // first.
      if (!sequence) font.indexOf.emplace(c, i);
    }
    // Steps over the 0xFFFF, which the loop leaves unread.
    at += 2;
  }
  return font;
}

// Each file is parsed once per run. The references handed out stay valid while more fonts are
// added, because std::map does not move its elements.
const Psf1& Font(const std::string& name) {
  static std::map<std::string, Psf1> cache;
  auto found = cache.find(name);
  if (found == cache.end()) found = cache.emplace(name, ReadPsf1(name)).first;
  return found->second;
}

// Returns an owned copy, so results can be compared with font glyphs and used as map keys.
Rows Glyph(int height, std::uint8_t code) {
  const auto rows = platform::GlyphRows(height, code);
  return Rows(rows.begin(), rows.end());
}

// The cell heights that have glyphs; the last test checks that other heights yield none.
const int kHeights[] = {8, 14, 16};

// Codes below 32 map to the picture characters, not to control characters. Code 0 becomes a plain
// space, while 255 becomes the no-break space.
TEST(Cp437ToUnicode, MapsTheIbmCharacters) {
  const struct {
    int code;
    char32_t unicode;
  } cases[] = {
      {0, 0x0020},   {1, 0x263A},   {2, 0x263B},   {7, 0x2022},   {15, 0x263C},  {16, 0x25BA},
      {17, 0x25C4},  {20, 0x00B6},  {21, 0x00A7},  {22, 0x25AC},  {27, 0x2190},  {28, 0x221F},
      {31, 0x25BC},  {32, 0x0020},  {65, 0x0041},  {126, 0x007E}, {127, 0x2302}, {128, 0x00C7},
      {158, 0x20A7}, {159, 0x0192}, {169, 0x2310}, {176, 0x2591}, {178, 0x2593}, {201, 0x2554},
      {219, 0x2588}, {220, 0x2584}, {221, 0x258C}, {222, 0x2590}, {223, 0x2580}, {224, 0x03B1},
      {225, 0x00DF}, {227, 0x03C0}, {230, 0x00B5}, {236, 0x221E}, {239, 0x2229}, {240, 0x2261},
      {249, 0x2219}, {250, 0x00B7}, {251, 0x221A}, {252, 0x207F}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode)
        << "code " << c.code;
  }
}

// Each row names the file a glyph should equal, and for one height several files are needed. Code
// 0xDA at 16 lines, for example, is found in its file under U+250C, not at index 0xDA.
TEST(GlyphRows, EqualsTheGlyphOfTheSourceFont) {
  const struct {
    int height;
    int code;
    const char* font;
    char32_t unicode;
  } cases[] = {
      {16, 'A', "Uni2-VGA16.psf.gz", 0x0041},
      {16, 0xDA, "Uni2-VGA16.psf.gz", 0x250C},
      {16, 0xB0, "Uni2-VGA16.psf.gz", 0x2591},
      {16, 0xE3, "Uni2-VGA16.psf.gz", 0x03C0},
      {16, 24, "Uni2-VGA16.psf.gz", 0x2191},
      {16, 1, "FullGreek-VGA16.psf.gz", 0x263A},
      {16, 127, "FullGreek-VGA16.psf.gz", 0x2302},
      {16, 178, "FullGreek-VGA16.psf.gz", 0x2593},
      {16, 0xC9, "FullGreek-VGA16.psf.gz", 0x2554},
      {16, 0xCD, "FullGreek-VGA16.psf.gz", 0x2550},
      {16, 0xD7, "FullGreek-VGA16.psf.gz", 0x256B},
      {16, 30, "FullGreek-VGA16.psf.gz", 0x25B2},
      {16, 16, "Ethiopian-Goha16.psf.gz", 0x25BA},
      {16, 17, "Ethiopian-Goha16.psf.gz", 0x25C4},
      {14, 'g', "Uni2-VGA14.psf.gz", 0x0067},
      {14, 0xB3, "Uni2-VGA14.psf.gz", 0x2502},
      {14, 1, "Uni2-VGA14.psf.gz", 0x263A},
      {14, 20, "Ethiopian-Goha14.psf.gz", 0x00B6},
      {14, 16, "Ethiopian-Goha14.psf.gz", 0x25BA},
      {14, 240, "Uni2-Fixed14.psf.gz", 0x2261},
      {14, 0xC9, "FullCyrSlav-VGA14.psf.gz", 0x2554},
      {14, 0xBA, "FullCyrSlav-VGA14.psf.gz", 0x2551},
      {14, 31, "FullCyrSlav-VGA14.psf.gz", 0x25BC},
      {14, 0xD7, "FullGreek-VGA14.psf.gz", 0x256B},
      {14, 0xD1, "FullGreek-VGA14.psf.gz", 0x2564},
      {8, 'A', "Uni2-VGA8.psf.gz", 0x0041},
      {8, 0xC4, "Uni2-VGA8.psf.gz", 0x2500},
      {8, 0xB0, "Uni2-VGA8.psf.gz", 0x2591},
      {8, 1, "Uni2-VGA8.psf.gz", 0x263A},
      {8, 0xC9, "FullGreek-VGA8.psf.gz", 0x2554},
      {8, 0xCD, "FullGreek-VGA8.psf.gz", 0x2550},
      {8, 30, "FullGreek-VGA8.psf.gz", 0x25B2},
  };
  for (const auto& c : cases) {
    const Psf1& font = Font(c.font);
    ASSERT_EQ(font.height, c.height) << c.font;
    // Stops the test before at() below, which would throw for a character the font lacks.
    ASSERT_TRUE(font.indexOf.count(c.unicode)) << c.font;
    EXPECT_EQ(Glyph(c.height, static_cast<std::uint8_t>(c.code)),
              font.glyphs[font.indexOf.at(c.unicode)])
        << c.height << " lines, code " << c.code;
  }
}

TEST(GlyphRows, FollowsTheUnicodeTableNotTheFontOrder) {
  // Index 0xC9 of the VGA16 font is "Ì"; code 0xC9 is "╔".
  const Psf1& vga16 = Font("Uni2-VGA16.psf.gz");
  ASSERT_EQ(vga16.glyphs.size(), 512u);
  // First proves that index and code disagree in this font; otherwise the inequality below would
  // say nothing about how glyphs are looked up.
  EXPECT_EQ(vga16.indexOf.at(0x00CC), 0xC9);
  EXPECT_NE(Glyph(16, 0xC9), vga16.glyphs[0xC9]);
}

// The Uni2 fonts list their single-line pieces for the double-line ones and ↑↓ for ▲▼; the
// converter must not take those.
TEST(GlyphRows, LookAlikeCharactersKeepTheirOwnGlyphs) {
  // Each pair sets a character beside the simpler one that could pass for it: 205 is the double
  // horizontal line and 196 the single one, 30 the solid triangle and 24 the arrow.
  const struct {
    int code;
    int lookAlike;
  } pairs[] = {
      {205, 196}, {186, 179}, {201, 218}, {187, 191}, {200, 192}, {188, 217}, {185, 180},
      {204, 195}, {203, 194}, {202, 193}, {206, 197}, {181, 180}, {182, 180}, {183, 191},
      {184, 191}, {189, 217}, {190, 217}, {198, 195}, {199, 195}, {207, 193}, {208, 193},
      {209, 194}, {210, 194}, {211, 192}, {212, 192}, {213, 218}, {214, 218}, {215, 197},
      {216, 197}, {30, 24},   {31, 25},   {238, 99},
  };
  for (int height : kHeights) {
    for (const auto& p : pairs) {
      EXPECT_NE(Glyph(height, static_cast<std::uint8_t>(p.code)),
                Glyph(height, static_cast<std::uint8_t>(p.lookAlike)))
          << height << " lines, codes " << p.code << " and " << p.lookAlike;
    }
    const Psf1& uni2 = Font("Uni2-VGA" + std::to_string(height) + ".psf.gz");
    ASSERT_TRUE(uni2.indexOf.count(0x2550) && uni2.indexOf.count(0x2500)) << height;
    // Confirms the trap at every height: the font file does give both line characters the same
    // glyph, so taking U+2550 from it would yield a single line.
    EXPECT_EQ(uni2.indexOf.at(0x2550), uni2.indexOf.at(0x2500)) << height;
    EXPECT_NE(Glyph(height, 205), uni2.glyphs[uni2.indexOf.at(0x2550)]) << height;
  }
}

// Counts the separate strokes in a row by counting set pixels whose left neighbour is clear. Bit 7
// is the leftmost pixel. 0x66, or 01100110, has strokes starting at columns 1 and 5, so the result
// is 2.
int RunsOfSetPixels(std::uint8_t row) {
  int runs = 0;
  for (int column = 0; column < 8; ++column) {
    const bool set = (row >> (7 - column)) & 1;
    const bool leftSet = column > 0 && ((row >> (8 - column)) & 1);
    runs += set && !leftSet ? 1 : 0;
  }
  return runs;
}

// The horizontal line has exactly two full rows and otherwise empty ones; the vertical line shows
// two strokes in every row, so it joins up between cells.
TEST(GlyphRows, DoubleLinesAreDrawnDouble) {
  for (int height : kHeights) {
    const Rows across = Glyph(height, 205);
    int fullRows = 0;
    for (std::uint8_t row : across) {
      EXPECT_TRUE(row == 0x00 || row == 0xFF) << height;
      fullRows += row == 0xFF ? 1 : 0;
    }
    EXPECT_EQ(fullRows, 2) << height;
    for (std::uint8_t row : Glyph(height, 186)) EXPECT_EQ(RunsOfSetPixels(row), 2) << height;
  }
}

// In code page 437 only the blanks look alike; two other codes with one bitmap mean a lost glyph.
TEST(GlyphRows, NoTwoCodesShareAGlyphButTheBlanks) {
  for (int height : kHeights) {
    // Keyed by bitmap and started afresh for each height. When emplace finds the bitmap already
    // there, it returns the earlier entry, so the message can name both codes.
    std::map<Rows, int> codeOf;
    for (int code = 0; code < 256; ++code) {
      if (code == 0 || code == 32 || code == 255) continue;
      const auto [at, fresh] = codeOf.emplace(Glyph(height, static_cast<std::uint8_t>(code)), code);
      EXPECT_TRUE(fresh) << height << " lines: codes " << at->second << " and " << code;
    }
    EXPECT_EQ(Glyph(height, 0), Glyph(height, 32)) << height;
    EXPECT_EQ(Glyph(height, 255), Glyph(height, 32)) << height;
  }
}

TEST(GlyphRows, BlockElementsAreExact) {
  for (int height : kHeights) {
    const Rows full(height, 0xFF);
    EXPECT_EQ(Glyph(height, 219), full) << height;
    EXPECT_EQ(Glyph(height, 221), Rows(height, 0xF0)) << height;
    EXPECT_EQ(Glyph(height, 222), Rows(height, 0x0F)) << height;
    Rows lower(height, 0x00);
    Rows upper(height, 0x00);
    // Rows before the middle go to the upper half: at 14 lines, rows 0 to 6 are upper and 7 to 13
    // lower, so the two blocks meet without gap or overlap.
    for (int row = 0; row < height; ++row) (row < height / 2 ? upper : lower)[row] = 0xFF;
    EXPECT_EQ(Glyph(height, 220), lower) << height;
    EXPECT_EQ(Glyph(height, 223), upper) << height;
  }
}

TEST(GlyphRows, EveryVisibleCharacterHasPixels) {
  for (int height : kHeights) {
    for (int code = 0; code < 256; ++code) {
      const Rows rows = Glyph(height, static_cast<std::uint8_t>(code));
      ASSERT_EQ(rows.size(), static_cast<std::size_t>(height));
      bool any = false;
      for (std::uint8_t row : rows) any = any || row != 0;
      const bool blank = code == 0 || code == 32 || code == 255;
      // Checks both directions: a visible code must have pixels, and the three blank codes must
      // have none.
      EXPECT_EQ(any, !blank) << height << " lines, code " << code;
    }
  }
}

TEST(GlyphRows, ShadesAreDistinctPatterns) {
  for (int height : kHeights) {
    const Rows light = Glyph(height, 176);
    const Rows medium = Glyph(height, 177);
    const Rows dark = Glyph(height, 178);
    int lightPixels = 0, mediumPixels = 0, darkPixels = 0;
    for (int row = 0; row < height; ++row) {
      lightPixels += __builtin_popcount(light[row]);
      mediumPixels += __builtin_popcount(medium[row]);
      darkPixels += __builtin_popcount(dark[row]);
    }
    EXPECT_GT(lightPixels, 0) << height;
    EXPECT_LT(lightPixels, mediumPixels) << height;
    EXPECT_LT(mediumPixels, darkPixels) << height;
    // Even the dark shade has to leave some pixels clear, or it would equal the full block, code
    // 219.
    EXPECT_LT(darkPixels, 8 * height) << height;
  }
}

// Characters the 8 line fonts lack or mislabel keep a subset of the 16 line glyph's rows.
TEST(GlyphRows, ReducedEightLineGlyphsComeFromSixteen) {
  for (int code : {16, 17, 158, 169, 224, 227, 228, 235, 236, 239, 240}) {
    const Rows small = Glyph(8, static_cast<std::uint8_t>(code));
    const Rows tall = Glyph(16, static_cast<std::uint8_t>(code));
    // Looks for the small rows in the tall glyph in order, going only forward. Once a row is
    // missing, from has passed the end, so the rows after it fail as well.
    std::size_t from = 0;
    for (std::uint8_t row : small) {
      while (from < tall.size() && tall[from] != row) ++from;
      EXPECT_LT(from, tall.size()) << "code " << code;
      // Moves past the matched row, so two equal rows in the small glyph need two in the tall one.
      ++from;
    }
  }
  // The 8 line fonts label a glyph of three bars as π.
  const Psf1& vga8 = Font("Uni2-VGA8.psf.gz");
  EXPECT_NE(Glyph(8, 227), vga8.glyphs[vga8.indexOf.at(0x03C0)]);
  // ε keeps the middle bar that tells it from c.
  const Rows epsilon = Glyph(8, 238);
  const Rows c = Glyph(8, 'c');
  bool barKept = false;
  for (std::uint8_t row : epsilon) {
    // Looks for a row with pixels that c does not have anywhere; if the bar had been dropped in
    // the reduction, there might be none.
    barKept = barKept || (std::find(c.begin(), c.end(), row) == c.end() && row != 0);
  }
  EXPECT_TRUE(barKept);
}

// An unsupported height, even zero or a negative one, gives an empty result rather than the
// nearest size.
TEST(GlyphRows, OtherCellHeightsHaveNoGlyphs) {
  for (int height : {0, 1, 7, 9, 13, 15, 17, 32, -8}) {
    EXPECT_TRUE(platform::GlyphRows(height, 'A').empty()) << height;
  }
}

}  // namespace
