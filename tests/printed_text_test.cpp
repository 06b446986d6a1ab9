// The text a screen reader is given: the program's screen read back where it shows what was
// printed. Graphics that happen to look like a glyph (a pendulum's rod as "_" or "─") read as
// text from the pixels alone, but not here; the record of what was printed follows the text as
// it is printed, drawn over, scrolled, cleared and as the mode changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontends/common/screen_text.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

using platform::screen;

// What either reading gives for a cell it can't take as text. Like kBar it is three bytes long for
// one cell, so lengths in the expected rows are bytes, not columns.
const std::string kGraphics = "\xEF\xBF\xBD";
const std::string kBar = "\xE2\x94\x80";  // code 196, "─"

// Glyph `code`'s pixels put into the cell at `row`, `column` as a drawing would put them,
// without printing.
void DrawLikeGlyph(int row, int column, std::uint8_t code, std::uint8_t colour) {
  // The glyph is taken at the current mode's cell height, so the pixels equal what printing would
  // leave in that mode.
  const auto lines = platform::GlyphRows(screen.cellHeight, code);
  for (int line = 0; line < screen.cellHeight; ++line) {
    const int y = (row - 1) * screen.cellHeight + line;
    for (int x = 0; x < screen.cellWidth; ++x) {
      if (platform::GlyphPixelSet(lines[static_cast<std::size_t>(line)], code, x)) {
        // Only the glyph's set pixels are written; what the cell held elsewhere stays, so the cell
        // must be blank, or hold part of the same glyph, to end up looking like it.
        screen.pixels[static_cast<std::size_t>(y) * screen.width +
                      static_cast<std::size_t>((column - 1) * screen.cellWidth + x)] = colour;
      }
    }
  }
  // The pixels were written directly, without a platform call that would count the change.
  ++screen.generation;
}

// The pixel line (from a cell's top) on which glyph 196 draws its bar.
int BarLine() {
  const auto lines = platform::GlyphRows(screen.cellHeight, 196);
  for (int line = 0; line < screen.cellHeight; ++line) {
    if (lines[static_cast<std::size_t>(line)] != 0) return line;
  }
  return -1;
}

// Staying on the line matters on row 29, where ending the line would scroll the area before the
// case asks for it.
void Print(int row, int column, const char* text) {
  platform::LocateCursor(row, column);
  platform::PrintText(text, platform::Then::StayOnLine);
}

// Rows count from 1: row 3 starts after the second line break. The text must have that many rows;
// a last row without a line break runs to the text's end.
std::string Row(const std::string& text, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row; ++r) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

struct Case {
  const char* what;
  int mode;
  // Run after the mode is set, so the steps may use the screen's cell size.
  std::function<void()> steps;
  int row;
  // How the row begins: the printed text, and the screen's pixels read alone.
  std::string printed;
  std::string shown;
};

// Tests refer to the cases by index, so a case's position here is the number in its test's name.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"printed text", 12, [] { Print(3, 3, "Step _"); }, 3, "  Step _", "  Step _"},
      {"printed again over itself", 12,
       [] {
         Print(3, 1, "AB");
         Print(3, 1, "C");
       },
       3, "CB", "CB"},
      {"graphics that look like \"_\" where nothing was printed", 12,
       [] { DrawLikeGlyph(4, 2, '_', 15); }, 4, " " + kGraphics, " _"},
      {"graphics that look like \"_\" over a printed blank", 12,
       [] {
         // The record holds a blank for the cell, but the pixels no longer match it, so the cell
         // reads as graphics; the untouched blank before it still reads as a space.
         Print(4, 1, "  ");
         DrawLikeGlyph(4, 2, '_', 15);
       },
       4, " " + kGraphics, " _"},
      {"a line through empty cells, on the bar's pixel line", 12,
       [] {
         const float y = static_cast<float>(4 * screen.cellHeight + BarLine());
         platform::DrawLine(0, y, 23, y, 14);
       },
       5, kGraphics + kGraphics + kGraphics, kBar + kBar + kBar},
      {"a line through printed text", 12,
       [] {
         Print(5, 1, "abc");
         const float y = static_cast<float>(4 * screen.cellHeight + BarLine());
         platform::DrawLine(0, y, 23, y, 7);
       },
       5, kGraphics + kGraphics + kGraphics, kGraphics + kGraphics + kGraphics},
      {"a printed letter, then graphics in colour 0 where it has no pixels", 12,
       [] {
         Print(6, 1, "-");
         platform::DrawLine(0, 5 * 16, 7, 5 * 16, 0);
       },
       6, "-", "-"},
      {"a printed letter filled over with colour 0", 12,
       [] {
         Print(6, 1, "x");
         platform::FillBox(0, 80, 7, 95, 0);
       },
       6, " ", " "},
      {"text printed in colour 0 shows nothing", 12,
       [] {
         platform::SetTextColour(0);
         Print(7, 1, "Hi");
       },
       7, "  ", "  "},
      {"scrolled: what was printed moves up with its pixels", 12,
       [] {
         Print(29, 1, "_");
         platform::PrintText("");  // ends the area's last row: the area scrolls
         // Puts the same shape on the new last row, as a decoy: row 28 must read as text because
         // its record moved up, whatever stands below it.
         DrawLikeGlyph(29, 1, '_', 15);
       },
       28, "_", "_"},
      {"scrolled: the area's new last row holds nothing printed", 12,
       [] {
         Print(29, 1, "_");
         platform::PrintText("");
         DrawLikeGlyph(29, 1, '_', 15);
       },
       29, kGraphics, "_"},
      {"cleared: what was printed is forgotten", 12,
       [] {
         Print(8, 1, "_");
         platform::ClearScreen();
         // The pixels again look like the printed "_", so only a forgotten record can make the two
         // readings differ.
         DrawLikeGlyph(8, 1, '_', 15);
       },
       8, kGraphics, "_"},
      {"a viewport cleared: the cells wholly inside it are forgotten", 12,
       [] {
         Print(8, 1, "__");
         platform::SetViewport(0, 7 * 16, 11, 8 * 16 - 1);  // column 1 and half of column 2
         platform::ClearScreen();
         DrawLikeGlyph(8, 1, '_', 15);
         DrawLikeGlyph(8, 2, '_', 15);
       },
       8, kGraphics + "_", "__"},
      {"mode switched: what was printed is forgotten", 12,
       [] {
         Print(8, 1, "_");
         platform::SetScreenMode(9);
         // Drawn with the new mode's cell size, so the shape is a proper "_" there and only the
         // record tells it from text.
         DrawLikeGlyph(8, 1, '_', 15);
       },
       8, kGraphics, "_"},
      {"two-colour screen, printed and drawn alike", 2,
       [] {
         Print(2, 1, "_");
         DrawLikeGlyph(2, 2, '_', 1);
       },
       2, "_" + kGraphics, "__"},
      {"nine-pixel cells: a printed bar and a drawn one", 3,
       [] {
         Print(2, 1, "\xC4");
         DrawLikeGlyph(2, 2, 196, 1);
       },
       2, kBar + kGraphics, kBar + kBar},
  };
  return cases;
}

class PrintedTextTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    // Adapter and screen are globals that the steps change (text colour, viewport, mode), so each
    // case starts from fresh ones.
    platform::adapter = platform::AdapterState{};
    platform::ResetScreen();
  }
  void TearDown() override { platform::ResetScreen(); }
};

TEST_P(PrintedTextTest, ReadsAsTextOnlyWhatWasPrinted) {
  const Case& c = Cases()[GetParam()];
  if (c.mode != platform::kStartTextMode) platform::SetScreenMode(c.mode);
  c.steps();
  const std::string printed = Row(frontends::PrintedText(screen), c.row);
  const std::string shown = Row(frontends::ScreenText(screen), c.row);
  // Only as many bytes as the case states are compared; the rest of the row is not judged but
  // appears in the failure message.
  EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed) << c.what << ": " << printed;
  EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown) << c.what << ": " << shown;
}

// The range excludes its end, so the indices run to the last case and a new case is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, PrintedTextTest, ::testing::Range<std::size_t>(0, Cases().size()));

TEST(PrintedText, AScreenOfTextReadsAsTheScreenDoes) {
  platform::ResetScreen();
  platform::SetScreenMode(12);
  // Each call ends its line, so the 29th scrolls the area once: the two readings are compared on a
  // full screen whose record has moved.
  for (int row = 1; row <= 29; ++row) platform::PrintText("Separation 0.25 rad, step 1/64");
  EXPECT_EQ(frontends::PrintedText(screen), frontends::ScreenText(screen));
  // This test does not use the fixture, so it has to put the shared screen back itself.
  platform::ResetScreen();
}

}  // namespace
