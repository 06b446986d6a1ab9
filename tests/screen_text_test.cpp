/*
 * Draws glyphs from the platform's own font into a blank screen's pixels, then checks that
 * frontends::ScreenText reads the right characters back. A test starts from BlankScreen(mode),
 * paints cells through DrawGlyph or SetPixel, and compares one text row, taken out by Row, with
 * the expected UTF-8. Each test builds its own ScreenState, so none depends on another.
 */
#include "frontends/common/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "support/screen_cells.h"

namespace {

using platform::ScreenState;
using testing_support::BlankScreen;

// Pixels lie row by row, one byte each. Nothing checks the range here, so callers keep x and y on
// the screen.
void SetPixel(ScreenState& screen, int x, int y, std::uint8_t colour) {
  screen.pixels[static_cast<std::size_t>(y) * screen.width + x] = colour;
}

// How the ninth column of a nine-pixel cell is drawn: as the text services do (the eighth
// repeated for the line-drawing codes 192-223, else blank), or always repeated, or blank.
enum class Ninth { AsText, Repeated, Blank };

// Draws glyph `code` into the cell at 1-based `row`, `column`.
void DrawGlyph(ScreenState& screen, int row, int column, std::uint8_t code, std::uint8_t colour,
               Ninth ninth = Ninth::AsText) {
  const bool ninthRepeatsEighth =
      ninth == Ninth::Repeated || (ninth == Ninth::AsText && code >= 192 && code <= 223);
  const auto rows = platform::GlyphRows(screen.cellHeight, code);
  const int left = (column - 1) * screen.cellWidth;
  const int top = (row - 1) * screen.cellHeight;
  // The second condition stops at the screen's bottom edge: a last text row may be taller than the
  // lines left for it, and drawing on would write past the pixel buffer.
  for (int line = 0; line < screen.cellHeight && top + line < screen.height; ++line) {
    const std::uint8_t bits = rows[static_cast<std::size_t>(line)];
    for (int x = 0; x < 8; ++x) {
      // The highest bit is the leftmost column. Clear bits write nothing, so whatever was in the
      // cell stays.
      if ((bits & (0x80 >> x)) != 0) SetPixel(screen, left + x, top + line, colour);
    }
    // Bit 0 is the eighth column, so the ninth is set only on lines where the eighth is.
    if (screen.cellWidth == 9 && ninthRepeatsEighth && (bits & 1) != 0) {
      SetPixel(screen, left + 8, top + line, colour);
    }
  }
}

// Splits at line ends and drops them: "a\nb\n" gives "a" and "b", leaving start at 4, the size of
// the text. A last line without its line end fails the test and is not returned.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end in a line end";
  return lines;
}

// The UTF-8 line of text row `row` (1-based).
std::string Row(const ScreenState& screen, int row) {
  // at() throws for a row the text lacks, so a short text fails the test instead of reading out of
  // bounds.
  return Lines(frontends::ScreenText(screen)).at(static_cast<std::size_t>(row - 1));
}

// U+FFFD in UTF-8: three bytes, but one cell of the row.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(ScreenText, BlankScreensReadAsSpacesOneLinePerTextRow) {
  for (const int mode : {platform::kStartTextMode, 2, 9, 12, 3}) {
    const ScreenState screen = BlankScreen(mode);
    const std::vector<std::string> lines = Lines(frontends::ScreenText(screen));
    // An assertion, since comparing the lines means little once their count is wrong.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(screen.textRows)) << "mode " << mode;
    for (const std::string& line : lines) EXPECT_EQ(line, std::string(80, ' ')) << "mode " << mode;
  }
}

struct CellCase {
  const char* what;
  int mode;
  std::uint8_t code;
  std::uint8_t colour;
  std::string expected;  // UTF-8 of the cell
};

TEST(ScreenText, GlyphInOneColourReadsAsItsCharacter) {
  const std::vector<CellCase> cases = {
      {"letter, mode 12", 12, 'A', 15, "A"},
      {"letter in brown, mode 9", 9, 'g', 6, "g"},
      {"digit, mode 2", 2, '7', 1, "7"},
      {"letter, start text mode", platform::kStartTextMode, 'z', 7, "z"},
      {"colour above 15, mode 12", 12, '%', 200, "%"},
      {"light shade, mode 12", 12, 176, 15, "\xE2\x96\x91"},
      {"horizontal bar, mode 9", 9, 196, 14, "\xE2\x94\x80"},
      {"double corner, mode 12", 12, 201, 3, "\xE2\x95\x94"},
      {"vertical bar, mode 2", 2, 179, 1, "\xE2\x94\x82"},
      {"full block, mode 3", 3, 219, 1, "\xE2\x96\x88"},
      {"e acute, mode 3", 3, 130, 1, "\xC3\xA9"},
  };
  for (const CellCase& c : cases) {
    ScreenState screen = BlankScreen(c.mode);
    DrawGlyph(screen, 2, 5, c.code, c.colour);
    // Column 5 has four blank cells before it and 75 after, 80 in all; the expected character may
    // take several bytes.
    EXPECT_EQ(Row(screen, 2), "    " + c.expected + std::string(75, ' ')) << c.what;
  }
}

TEST(ScreenText, MixedColoursOrAStrayPixelReadAsReplacement) {
  struct Case {
    const char* what;
    int mode;
    // A negative dx asks for the first set pixel of the glyph, searched for below.
    int dx, dy;  // pixel changed inside the cell
    std::uint8_t colour;
  };
  const std::vector<Case> cases = {
      {"one pixel of the glyph in another colour", 12, -1, -1, 14},
      {"a stray pixel beside the glyph", 12, 7, 15, 15},
      {"a stray pixel, mode 2", 2, 7, 7, 1},
      {"mode 3: the ninth column set for a letter", 3, 8, 3, 1},
  };
  for (const Case& c : cases) {
    ScreenState screen = BlankScreen(c.mode);
    DrawGlyph(screen, 1, 1, 'H', c.mode == 12 ? 15 : 1);
    int dx = c.dx;
    int dy = c.dy;
    if (dx < 0) {  // recolour the first set pixel of the glyph
      // Both breaks leave before ++dy runs, so dy still names the line where the pixel was found.
      for (dy = 0; dx < 0 && dy < screen.cellHeight; ++dy) {
        for (int x = 0; x < 8; ++x) {
          if (screen.pixels[static_cast<std::size_t>(dy) * screen.width + x] != 0) {
            dx = x;
            break;
          }
        }
        if (dx >= 0) break;
      }
    }
    SetPixel(screen, dx, dy, c.colour);
    EXPECT_EQ(Row(screen, 1), kReplacement + std::string(79, ' ')) << c.what;
  }
}

TEST(ScreenText, TwoColourScreensShowEveryNonZeroNumberAlike) {
  ScreenState screen = BlankScreen(2);
  DrawGlyph(screen, 1, 1, 'W', 1);
  // The same glyph in colours 1 and 3 shows white throughout.
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 8; ++y) {
      std::uint8_t& pixel = screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
      if (pixel != 0) pixel = 3;
    }
  }
  EXPECT_EQ(Row(screen, 1), "W" + std::string(79, ' '));
}

TEST(ScreenText, NinthColumnOfMode3) {
  struct Case {
    const char* what;
    std::uint8_t code;
    Ninth ninth;
    std::string expected;
  };
  // Both ends of the range are tried, and codes on either side of it. The bar 196 reaches the
  // eighth column, so a blank ninth no longer matches its glyph.
  const std::vector<Case> cases = {
      {"line drawing repeats the eighth column", 196, Ninth::Repeated, "\xE2\x94\x80"},
      {"line drawing without the ninth column", 196, Ninth::Blank, kReplacement},
      {"last line-drawing code", 223, Ninth::Repeated, "\xE2\x96\x80"},
      {"first line-drawing code", 192, Ninth::Repeated, "\xE2\x94\x94"},
      {"code below the range keeps the ninth column blank", 178, Ninth::Blank, "\xE2\x96\x93"},
      {"code below the range with the ninth column set", 178, Ninth::Repeated, kReplacement},
      {"code above the range with the ninth column set", 224, Ninth::Repeated, kReplacement},
  };
  for (const Case& c : cases) {
    ScreenState screen = BlankScreen(3);
    DrawGlyph(screen, 3, 1, c.code, 1, c.ninth);
    EXPECT_EQ(Row(screen, 3), c.expected + std::string(79, ' ')) << c.what;
  }
}

TEST(ScreenText, ClippedLastRowOfMode3ReadsFromItsVisibleLines) {
  ScreenState screen = BlankScreen(3);
  // The two missing lines are what this test is about; with a full last row it would prove
  // nothing.
  ASSERT_EQ(screen.textRows * screen.cellHeight - screen.height, 2);
  DrawGlyph(screen, 25, 80, 'Q', 1);
  // The first and last cells are both used: 1 + 78 + 1 make the 80 columns.
  DrawGlyph(screen, 25, 1, 178, 1);
  EXPECT_EQ(Row(screen, 25), "\xE2\x96\x93" + std::string(78, ' ') + "Q");
}

TEST(ScreenText, WholeLineOfText) {
  ScreenState screen = BlankScreen(12);
  const std::string words = "Separation";
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The ten letters fill columns 71 to 80, so the row ends with the word and no blank follows.
    DrawGlyph(screen, 30, 71 + static_cast<int>(i), static_cast<std::uint8_t>(words[i]), 10);
  }
  EXPECT_EQ(Row(screen, 30), std::string(70, ' ') + words);
}

}  // namespace
