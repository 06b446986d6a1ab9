// Text on the virtual screen: cells, colours, cursor, line ends, zones, wrapping, scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics.h"  // SetScreenMode
#include "platform/screen.h"
#include "platform/text.h"
#include "support/screen_cells.h"

namespace {

using platform::CursorColumn;
using platform::CursorRow;
using platform::LocateCursor;
using platform::PrintFormatted;
using platform::PrintNumber;
using platform::PrintText;
using platform::screen;
using platform::Then;
using testing_support::GlyphCell;
using testing_support::ReadCell;
using testing_support::ReadText;
using testing_support::UniformCell;

// Runs `action` and returns the number of the run-time error it raised, or 0 for none, so that
// tables can hold success and failure in one field. Exceptions of other types pass through and
// fail the test.
int RaisedCode(auto&& action) {
  try {
    action();
  } catch (const platform::RuntimeError& error) {
    return error.code;
  }
  return 0;
}

// Drives the text functions on the program's global screen and checks pixels, cursor and error
// numbers. Adapter and screen are reset before a test because both outlive it. Tests draw known
// pixels straight into the buffer first, so that a cell cleared to 0 can be told from one left
// alone.
class TextOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::adapter = platform::AdapterState{};
    platform::ResetScreen();
  }
  void TearDown() override { platform::ResetScreen(); }

  // The start mode is what ResetScreen leaves, so for it nothing is done; the caller must have a
  // freshly reset screen in that case.
  static void EnterMode(int mode) {
    if (mode != platform::kStartTextMode) platform::SetScreenMode(mode);
  }
  // Bypasses the drawing functions: neither the cursor nor `generation` changes, so a later rise
  // of `generation` comes from the text output under test.
  static void FillScreen(std::uint8_t value) {
    std::fill(screen.pixels.begin(), screen.pixels.end(), value);
  }
  // Coordinates count from 0, unlike rows and columns of cells, which count from 1. The reference
  // serves both to plant a pixel and to check it.
  static std::uint8_t& Pixel(int x, int y) {
    return screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
  }
  static void ExpectCursor(int row, int column) {
    EXPECT_EQ(CursorRow(), row);
    EXPECT_EQ(CursorColumn(), column);
  }
};

// The start mode has to come first: the test below walks this list without resetting the screen,
// and EnterMode does not go back to the start mode.
constexpr int kAllModes[] = {platform::kStartTextMode, 2, 9, 12, 3};

TEST_F(TextOutputTest, CharacterReplacesItsWholeCellAndNothingElse) {
  for (const int mode : kAllModes) {
    SCOPED_TRACE(mode);
    EnterMode(mode);
    const bool twoColour = screen.colours == 2;
    const std::uint8_t graphics = twoColour ? 1 : 9;
    // Skipped with two colours, where SetTextColour raises an error and the ink is 1.
    if (!twoColour) platform::SetTextColour(12);
    const std::uint8_t ink = twoColour ? 1 : 12;
    // With more colours the background 9 differs from the ink 12, so leftover graphics cannot pass
    // for glyph pixels. With two colours both are 1, and what shows the replacement is the zeros
    // between the strokes.
    FillScreen(graphics);
    LocateCursor(5, 10);
    const std::uint64_t generation = screen.generation;
    PrintText("A", Then::StayOnLine);

    EXPECT_GT(screen.generation, generation);
    EXPECT_EQ(ReadCell(5, 10), GlyphCell('A', ink, 5));
    // The cells left, right, above and below would show a glyph drawn one pixel too wide, too tall
    // or out of place.
    const std::pair<int, int> neighbours[] = {{5, 9}, {5, 11}, {4, 10}, {6, 10}};
    for (const auto& [row, column] : neighbours) {
      EXPECT_EQ(ReadCell(row, column), UniformCell(graphics, row)) << row << "," << column;
    }
    ExpectCursor(5, 11);
  }
}

// A blank is drawn like other characters: its cell becomes 0 and does not let the graphics show
// through.
TEST_F(TextOutputTest, BlankClearsGraphicsUnderItsCell) {
  EnterMode(12);
  FillScreen(3);
  LocateCursor(7, 40);
  PrintText(" ", Then::StayOnLine);
  EXPECT_EQ(ReadCell(7, 40), UniformCell(0, 7));
  EXPECT_EQ(ReadCell(7, 41), UniformCell(3, 7));
}

TEST_F(TextOutputTest, TextIgnoresTheViewport) {
  EnterMode(9);
  // The rectangle from 300,100 to 400,200 lies away from cell 1,1, so text that was clipped to it
  // or shifted by its origin would not read back as "Hi".
  screen.viewportSet = true;  // a viewport far from the text
  screen.viewLeft = 300;
  screen.viewTop = 100;
  screen.viewRight = 400;
  screen.viewBottom = 200;
  LocateCursor(1, 1);
  PrintText("Hi", Then::StayOnLine);
  EXPECT_EQ(ReadText(1, 1, 2), "Hi");
}

// `raised` is the expected error number, 0 for none, and `stored` the colour afterwards. Colours
// above 15 are limited to 15 without an error, a negative one raises 5 and leaves the colour as it
// was. The two-colour modes refuse the call altogether, even for 1, and keep 1.
TEST_F(TextOutputTest, TextColourPerMode) {
  struct Case {
    int mode;
    int colour;
    int raised;
    int stored;
  };
  const Case cases[] = {
      {platform::kStartTextMode, 4, 0, 4},
      {9, 0, 0, 0},
      {9, 7, 0, 7},
      {9, 15, 0, 15},
      {9, 16, 0, 15},
      {12, 200, 0, 15},
      {12, -1, 5, 15},
      {2, 1, 5, 1},
      {2, 0, 5, 1},
      {3, 1, 5, 1},
      {3, 15, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " colour " << c.colour);
    platform::ResetScreen();
    EnterMode(c.mode);
    EXPECT_EQ(RaisedCode([&] { platform::SetTextColour(c.colour); }), c.raised);
    EXPECT_EQ(screen.textColour, c.stored);

    // Clears what the previous case drew before the glyph is compared. In the case with colour 0
    // the ink equals the background, so the expected cell is entirely 0.
    FillScreen(0);
    LocateCursor(3, 3);
    PrintText("#", Then::StayOnLine);
    const std::uint8_t ink = screen.colours == 2 ? 1 : static_cast<std::uint8_t>(c.stored);
    EXPECT_EQ(ReadCell(3, 3), GlyphCell('#', ink, 3));
  }
}

TEST_F(TextOutputTest, LocateCursorBoundsPerMode) {
  struct Case {
    int mode;
    int row;
    int column;
    bool valid;
  };
  const Case cases[] = {
      {platform::kStartTextMode, 25, 80, true},
      {platform::kStartTextMode, 26, 1, false},
      {2, 25, 1, true},
      {2, 26, 1, false},
      {9, 30, 1, false},
      {3, 25, 80, true},
      {3, 30, 1, false},
      {12, 30, 80, true},
      {12, 31, 1, false},
      {12, 0, 1, false},
      {12, 1, 0, false},
      {12, 1, 81, false},
      {9, -1, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.row << "," << c.column);
    platform::ResetScreen();
    EnterMode(c.mode);
    // A known position away from the tested ones: a refused call must leave the cursor here, with
    // neither row nor column taken over.
    LocateCursor(2, 3);
    EXPECT_EQ(RaisedCode([&] { LocateCursor(c.row, c.column); }), c.valid ? 0 : 5);
    if (c.valid) {
      ExpectCursor(c.row, c.column);
    } else {
      ExpectCursor(2, 3);
    }
  }
}

// The form with one argument sets the column alone. Row 30 is the last one in mode 12, and it must
// survive both the accepted column and the two refused ones.
TEST_F(TextOutputTest, LocateColumnKeepsTheRow) {
  EnterMode(12);
  LocateCursor(30, 5);
  LocateCursor(80);
  ExpectCursor(30, 80);
  EXPECT_EQ(RaisedCode([] { LocateCursor(81); }), 5);
  EXPECT_EQ(RaisedCode([] { LocateCursor(0); }), 5);
  ExpectCursor(30, 80);
}

TEST_F(TextOutputTest, EndingsOfTextsAndNumbers) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing and so convert to plain function pointers, which lets one
    // table hold printers of different kinds.
    void (*print)(Then);
    Then then;
    int row;
    int column;
  };
  auto text = [](Then then) { PrintText("abc", then); };
  auto integer = [](Then then) { PrintNumber(std::int32_t{-42}, then); };  // "-42 "
  auto single = [](Then then) { PrintNumber(2.5f, then); };                // " 2.5 "
  const Case cases[] = {
      {"text", text, Then::StayOnLine, 5, 6},     {"text", text, Then::EndLine, 6, 1},
      {"text", text, Then::NextZone, 5, 15},      {"integer", integer, Then::StayOnLine, 5, 7},
      {"integer", integer, Then::EndLine, 6, 1},  {"integer", integer, Then::NextZone, 5, 15},
      {"single", single, Then::StayOnLine, 5, 8}, {"single", single, Then::NextZone, 5, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << " " << static_cast<int>(c.then));
    platform::ResetScreen();
    // From column 3, "abc" ends with the cursor at 6, "-42 " at 7 and " 2.5 " at 8; a number's
    // trailing blank counts as printed. The next zone starts at 15 for all three.
    LocateCursor(5, 3);
    c.print(c.then);
    ExpectCursor(c.row, c.column);
  }
  platform::ResetScreen();
  LocateCursor(5, 3);
  PrintNumber(std::int32_t{-42}, Then::StayOnLine);
  PrintNumber(2.5f, Then::StayOnLine);
  EXPECT_EQ(ReadText(5, 3, 9), "-42  2.5 ");
}

// Zones on the screen start at 1, 15, 29, 43 and 57. The last runs on to column 80, since 71 would
// leave fewer than 14 columns, so moving on from it ends the line. "x" at 55 leaves the cursor at
// 56 and pads to 57; "x" at 56 leaves it at 57, already a zone start, and goes to row 6.
TEST_F(TextOutputTest, NextZonePadsWithBlanksOrEndsTheLine) {
  struct Case {
    int startColumn;
    const char* text;
    int row;
    int column;
  };
  const Case cases[] = {
      {1, "", 5, 15},    {1, "x", 5, 15},  {14, "x", 5, 29}, {15, "x", 5, 29},
      {13, "xy", 5, 29}, {30, "x", 5, 43}, {42, "x", 5, 57}, {55, "x", 5, 57},
      {56, "x", 6, 1},   {57, "", 6, 1},   {60, "x", 6, 1},  {79, "x", 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.startColumn << " '" << c.text << "'");
    platform::ResetScreen();
    FillScreen(6);
    LocateCursor(5, c.startColumn);
    PrintText(c.text, Then::NextZone);
    ExpectCursor(c.row, c.column);
    // First column after the text, where padding starts if there is any: 14 plus one character
    // gives 15, and blanks are expected in 15 to 28.
    const int printedEnd = c.startColumn + static_cast<int>(std::string(c.text).size());
    if (c.row == 5) {
      for (int column = printedEnd; column < c.column; ++column) {
        EXPECT_EQ(ReadCell(5, column), UniformCell(0, 5)) << "pad at " << column;
      }
      EXPECT_EQ(ReadCell(5, c.column), UniformCell(6, 5)) << "zone start untouched";
    } else if (printedEnd <= 80) {
      // Moving to the next row must not blank the rest of the old one. The condition keeps the
      // cell that is read within the 80 columns.
      EXPECT_EQ(ReadCell(5, printedEnd), UniformCell(6, 5)) << "no padding before a line end";
    }
  }
}

// An item is moved whole when its last column would pass 80. " 123 " takes 5 columns: from 76 it
// ends at 80 and fits, from 78 it would end at 82 and starts row 6 instead. The picture "####.##"
// takes 7, so 74 is the last column that fits. An item longer than a line, already at column 1, is
// broken after 80 characters.
TEST_F(TextOutputTest, ItemThatDoesNotFitStartsANewLine) {
  struct Case {
    const char* what;
    int startColumn;
    void (*print)();
    int row;
    int column;
  };
  const Case cases[] = {
      // 75 + 6 - 1 = 80 fits; writing column 80 then moves on to the next line.
      {"fits exactly", 75, [] { PrintText("abcdef", Then::StayOnLine); }, 6, 1},
      {"one too long", 75, [] { PrintText("abcdefg", Then::StayOnLine); }, 6, 8},
      {"number too long", 78, [] { PrintNumber(std::int32_t{123}, Then::StayOnLine); }, 6, 6},
      {"number fits", 76, [] { PrintNumber(std::int32_t{123}, Then::StayOnLine); }, 6, 1},
      {"formatted too long", 75, [] { PrintFormatted("####.##", 1.5f); }, 6, 8},
      {"formatted fits", 74, [] { PrintFormatted("####.##", 1.5f); }, 6, 1},
      {"longer than a line at column 1", 1,
       [] { PrintText(std::string(90, 'w'), Then::StayOnLine); }, 6, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ResetScreen();
    FillScreen(6);
    LocateCursor(5, c.startColumn);
    c.print();
    ExpectCursor(c.row, c.column);
    // Leaves out items that fitted, which end with the cursor at column 1, and the long text that
    // was at column 1 from the start.
    const bool movedFirst = c.column > 1 && c.startColumn > 1;
    if (movedFirst) {
      EXPECT_EQ(ReadCell(5, c.startColumn), UniformCell(6, 5)) << "old line untouched";
      // A number's leading blank is enough here, because drawing it turns the filled cell from 6
      // to 0.
      EXPECT_NE(ReadCell(6, 1), UniformCell(6, 6)) << "item at the new line's start";
    }
  }
}

TEST_F(TextOutputTest, LongTextWrapsCharacterByCharacter) {
  std::string text;
  // 80 is no multiple of 26, so row 6 goes on with 'C'; a character lost or repeated at the wrap
  // would shift the letters.
  for (int i = 0; i < 90; ++i) text.push_back(static_cast<char>('A' + i % 26));
  LocateCursor(5, 1);
  PrintText(text, Then::StayOnLine);
  EXPECT_EQ(ReadText(5, 1, 80), text.substr(0, 80));
  EXPECT_EQ(ReadText(6, 1, 10), text.substr(80));
  ExpectCursor(6, 11);
}

// The cursor moves on as soon as column 80 is written and does not wait there for the next
// character. The single "q" at column 80 shows that this depends on the column, not on the length
// of the text.
TEST_F(TextOutputTest, EightyCharactersFromColumnOneLeaveTheCursorOnTheNextRow) {
  LocateCursor(5, 1);
  PrintText(std::string(80, 'z'), Then::StayOnLine);
  ExpectCursor(6, 1);
  LocateCursor(9, 80);
  PrintText("q", Then::StayOnLine);
  ExpectCursor(10, 1);
  EXPECT_EQ(ReadText(9, 80, 1), "q");
}

// Ending a line moves the cursor without drawing: the cell it leaves and the one it arrives at
// keep their graphics.
TEST_F(TextOutputTest, EndLineWithEmptyTextJustEndsTheLine) {
  FillScreen(2);
  LocateCursor(5, 10);
  PrintText("", Then::EndLine);
  ExpectCursor(6, 1);
  EXPECT_EQ(ReadCell(5, 10), UniformCell(2, 5));
  EXPECT_EQ(ReadCell(6, 1), UniformCell(2, 6));
}

// `areaLastRow` is the last row that scrolls; the row below it is protected. Single pixels of
// value 1, which the two-colour modes have too, mark what should vanish, move up by one cell
// height or stay.
TEST_F(TextOutputTest, ScrollingMovesGraphicsUpOneCellAndKeepsTheLastRow) {
  struct Case {
    int mode;
    int areaLastRow;
  };
  const Case cases[] = {{platform::kStartTextMode, 24}, {2, 24}, {9, 24}, {12, 29}, {3, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    platform::ResetScreen();
    EnterMode(c.mode);
    const int h = screen.cellHeight;
    const int rightmost = screen.width - 1;
    // Fourth line of row 10. With the 14-line cells of mode 9 this is 9 * 14 + 3 = 129, and after
    // the scroll the pixel must be at 115.
    const int row10 = 9 * h + 3;
    // Second line of the protected row. A small offset is needed because mode 3 shows just 12 of
    // that row's 14 lines.
    const int lastRowLine = c.areaLastRow * h + 1;
    Pixel(100, 2) = 1;                              // row 1: scrolls off
    Pixel(100, row10) = 1;                          // row 10
    Pixel(rightmost, (c.areaLastRow - 1) * h) = 1;  // the area's last row
    Pixel(200, lastRowLine) = 1;                    // the protected last row
    // Ending the line on the area's last row is what triggers the scroll; from a higher row the
    // cursor would simply move down.
    LocateCursor(c.areaLastRow, 1);
    const std::uint64_t generation = screen.generation;
    PrintText("", Then::EndLine);

    EXPECT_GT(screen.generation, generation);
    ExpectCursor(c.areaLastRow, 1);
    EXPECT_EQ(Pixel(100, 2), 0);
    EXPECT_EQ(Pixel(100, row10 - h), 1);
    EXPECT_EQ(Pixel(100, row10), 0);
    EXPECT_EQ(Pixel(rightmost, (c.areaLastRow - 2) * h), 1);
    // The row that becomes free at the bottom is filled with 0, including the last column, where a
    // pixel had been planted.
    EXPECT_EQ(ReadCell(c.areaLastRow, 80), UniformCell(0, c.areaLastRow));
    EXPECT_EQ(Pixel(200, lastRowLine), 1);
    // One cell up from the protected pixel: a 1 here would mean that the protected row had been
    // copied into the area.
    EXPECT_EQ(Pixel(200, lastRowLine - h), 0);
  }
}

// Ending row 24 moves "bottom" to row 23 and leaves the cursor at the start of a cleared row 24,
// where "next" goes.
TEST_F(TextOutputTest, ScrolledTextMovesUpWithTheArea) {
  LocateCursor(24, 1);
  PrintText("bottom", Then::EndLine);
  PrintText("next", Then::StayOnLine);
  EXPECT_EQ(ReadText(23, 1, 6), "bottom");
  EXPECT_EQ(ReadText(24, 1, 4), "next");
  ExpectCursor(24, 5);
}

TEST_F(TextOutputTest, ProtectedLastRow) {
  for (const int mode : {9, 12}) {
    SCOPED_TRACE(mode);
    platform::ResetScreen();
    EnterMode(mode);
    const int lastRow = screen.textRows;
    const int h = screen.cellHeight;
    Pixel(50, h + 2) = 1;  // row 2
    LocateCursor(lastRow, 13);
    // The prompt line that the pause and the energy test put back, well short of column 80.
    PrintText(std::string(11, ' '), Then::StayOnLine);
    PrintText("--  Press 'H' for Help Menu  --", Then::StayOnLine);
    PrintText(std::string(20, ' '), Then::StayOnLine);
    // 11 blanks, 31 characters of prompt and 20 blanks from column 13 end at column 74, so no wrap
    // is triggered. The prompt itself starts at 13 + 11 = 24, where it is read back below.
    ExpectCursor(lastRow, 75);
    EXPECT_EQ(Pixel(50, h + 2), 1) << "no scroll while staying on the line";

    PrintText("", Then::EndLine);
    // There is no row below to go to, so the area above scrolls and the cursor lands on the area's
    // last row, outside the protected one.
    ExpectCursor(lastRow - 1, 1);
    EXPECT_EQ(Pixel(50, 2), 1) << "the area scrolled";
    EXPECT_EQ(ReadText(lastRow, 24, 31), "--  Press 'H' for Help Menu  --");
  }
}

// Here no line end is asked for: filling column 80 moves the cursor on by itself, with the same
// scroll as an ended line. The "!" stays, as its row is not part of the area.
TEST_F(TextOutputTest, PassingColumnEightyOnTheProtectedLastRowScrollsTheArea) {
  EnterMode(9);
  Pixel(50, 14 + 2) = 1;
  LocateCursor(25, 80);
  PrintText("!", Then::StayOnLine);
  ExpectCursor(24, 1);
  EXPECT_EQ(Pixel(50, 2), 1);
  EXPECT_EQ(ReadText(25, 80, 1), "!");
}

// Cells in mode 3 are nine pixels wide but glyphs have eight. For codes 192 to 223 the eighth
// column is repeated in the ninth, so that line-drawing characters join; for others the ninth is
// blank. The list includes 191 and 224, just outside the range, and both of its ends.
TEST_F(TextOutputTest, NinthColumnOfModeThree) {
  EnterMode(3);
  const std::uint8_t codes[] = {65, 179, 191, 192, 196, 205, 219, 223, 224};
  int column = 1;
  bool ninthColumnInked = false;
  for (const std::uint8_t code : codes) {
    SCOPED_TRACE(static_cast<int>(code));
    // Filling with 1 makes a ninth column that was skipped instead of cleared show up as ink.
    FillScreen(1);
    LocateCursor(4, column);
    const char text[] = {static_cast<char>(code), '\0'};
    PrintText(text, Then::StayOnLine);
    const auto cell = ReadCell(4, column);
    auto expected = GlyphCell(code, 1, 4);
    if (code >= 192 && code <= 223) {
      for (auto& line : expected) line[8] = line[7];
    }
    EXPECT_EQ(cell, expected);
    // Guards the test itself: if no listed glyph had ink in its eighth column, repeated and blank
    // ninth columns would look the same and the comparison would prove nothing.
    for (const auto& line : cell) ninthColumnInked = ninthColumnInked || line[8] != 0;
    column += 2;
  }
  EXPECT_TRUE(ninthColumnInked) << "the repeated column was never exercised";
}

TEST_F(TextOutputTest, ModeThreeClipsRowTwentyFive) {
  EnterMode(3);
  // A buffer without spare capacity, so that the sanitizer build catches a write past the end.
  screen.pixels = std::vector<std::uint8_t>(screen.pixels);
  const std::size_t size = screen.pixels.size();
  // The bottom right cell ends where the buffer ends, so drawing all 14 lines instead of the 12
  // visible ones would write past it.
  LocateCursor(25, 80);
  PrintText("\xdb", Then::StayOnLine);
  EXPECT_EQ(screen.pixels.size(), size);
  const auto cell = ReadCell(25, 80);
  ASSERT_EQ(cell.size(), 12u);  // 348 - 24 * 14
  auto expected = GlyphCell(219, 1, 25);
  // The code \xdb is 219, inside the range whose eighth column is repeated, so the ninth is inked
  // here too.
  for (auto& line : expected) line[8] = line[7];
  EXPECT_EQ(cell, expected);
}

// Any picture other than "####.##" raises 5 before anything is drawn or moved, which the unchanged
// `generation` and cursor show.
TEST_F(TextOutputTest, PrintFormattedAcceptsOnlyItsPicture) {
  for (const char* picture : {"###.##", "####.###", "", "#####.#", "####,##"}) {
    SCOPED_TRACE(picture);
    LocateCursor(3, 1);
    const std::uint64_t generation = screen.generation;
    EXPECT_EQ(RaisedCode([&] { PrintFormatted(picture, 1.5f); }), 5);
    EXPECT_EQ(screen.generation, generation);
    ExpectCursor(3, 1);
  }
  LocateCursor(3, 1);
  PrintText("1: ", Then::StayOnLine);
  PrintFormatted("####.##", -0.5f);
  PrintText("% energy change", Then::EndLine);
  // The number fills 7 columns with the sign taking one of the four places before the point: "
  // -0.50". With "1: " before it and 15 characters after, that makes 3 + 7 + 15 = 25.
  EXPECT_EQ(ReadText(3, 1, 25), "1:   -0.50% energy change");
  ExpectCursor(4, 1);
}

}  // namespace
