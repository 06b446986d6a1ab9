// The entry fields as tables of key scripts: what each field shows and returns.
#include "setup/entry_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "support/program_run.h"
#include "support/program_texts.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Extended;
using testing_support::kEnter;
using testing_support::Key;
using testing_support::ScreenRow;

// Both control keys are single characters made by their code, unlike the Extended keys used
// further down, so they can sit in the same key lists as printable characters.
const std::string kBackspace = Key(8);
const std::string kCtrlC = Key(3);
const std::string kMarker = "\xB0";

// Gives the look of n field cells that are still untouched; n = 0 gives an empty string.
std::string Markers(int n) {
  std::string cells;
  for (int i = 0; i < n; ++i) cells += kMarker;
  return cells;
}

// The field opens at row 5, column 20, after a prompt that ends with a blank.
constexpr int kRow = 5;
// The prompt printed in OpenScreen is 19 characters long and starts at column 1, so the cursor
// comes to rest at 20. Changing that text shifts this value and the cursor columns written in the
// tables below.
constexpr int kColumn = 20;

// Installs the backend by address, so the caller must keep it alive for the whole field call. The
// return type has to be void because ASSERT_EQ leaves the function on failure; that ends
// OpenScreen but not the calling test.
void OpenScreen(testing_support::ScriptedBackend& backend) {
  testing_support::ResetEverything();
  platform::InstallBackend(&backend);
  platform::SetScreenMode(12);
  platform::LocateCursor(kRow, 1);
  platform::PrintText("Prompt of 19 cells ", platform::Then::StayOnLine);
  ASSERT_EQ(platform::CursorColumn(), kColumn);
}

// Cells from the one before the field (column 19) on.
std::string FieldCells(int count) {
  // Columns count from 1 and string indexes from 0, so column 19 is index 18, which is kColumn -
  // 2.
  return ScreenRow(kRow).substr(kColumn - 2, count);
}

// The keys are fed in order; the rest is what the field must leave behind. The length of cells
// also decides how many cells are compared, so its trailing blanks matter: they check that unused
// markers were wiped.
struct NumberCase {
  const char* name;
  std::vector<std::string> keys;
  float result;
  std::string cells;  // from column 19
  int cursorColumn;
};

class NumberField : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberField, EchoesAndReturns) {
  const NumberCase& c = GetParam();
  testing_support::ScriptedBackend backend(c.keys);
  OpenScreen(backend);
  const float value = setup::EnterNumber(7);
  // Compared without a tolerance: a float holds -0.5 and 12345678 (below 2^24) exactly, and for
  // 123456.7 the field has to reach the same nearest float as the literal.
  EXPECT_EQ(value, c.result);
  EXPECT_EQ(FieldCells(static_cast<int>(c.cells.size())), c.cells);
  EXPECT_EQ(platform::CursorColumn(), c.cursorColumn);
  EXPECT_EQ(platform::CursorRow(), kRow);
}

// A typed entry leaves the cursor at 28, just after the eight field cells 20 to 27, however short
// the text is. The default is printed from column 19 as blank, 7, blank, which reaches 22, and
// nine more blanks bring the cursor to 31. A point after seven digits is refused although one cell
// is still free, and a minus counts only while the field is empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberField,
    ::testing::Values(
        // The default from the cell before the field, then 9 blanks: all 8 markers covered.
        NumberCase{"EnterTakesTheDefault", {kEnter}, 7, " 7            ", 31},
        NumberCase{"MinusPointFive", {"-", ".", "5", kEnter}, -0.5f, " -.5      ", 28},
        NumberCase{"SecondPointIgnored", {"1", "2", ".", ".", kEnter}, 12, " 12.      ", 28},
        NumberCase{"NinthDigitIgnored",
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", kEnter},
                   12345678,
                   " 12345678 ",
                   28},
        NumberCase{"PointAfterSevenDigitsIgnored",
                   {"1", "2", "3", "4", "5", "6", "7", ".", kEnter},
                   1234567,
                   " 1234567  ",
                   28},
        NumberCase{"SixDigitsPointDigit",
                   {"1", "2", "3", "4", "5", "6", ".", "7", kEnter},
                   123456.7f,
                   " 123456.7 ",
                   28},
        NumberCase{"MinusAfterDigitIgnored", {"4", "-", kEnter}, 4, " 4        ", 28},
        NumberCase{"MinusAfterBackspaceToEmpty",
                   {"4", kBackspace, "-", "3", kEnter},
                   -3,
                   " -3       ",
                   28},
        NumberCase{
            "IgnoredKeys", {kBackspace, "a", " ", Extended(75), kEnter}, 7, " 7            ", 31},
        NumberCase{"LoneMinusIsZero", {"-", kEnter}, 0, " -       ", 28},
        NumberCase{"LonePointIsZero", {".", kEnter}, 0, " .       ", 28},
        NumberCase{"MinusPointIsZero", {"-", ".", kEnter}, 0, " -.      ", 28}),
    testing_support::CaseName());

// A plain TEST may share the name NumberField with the fixture, because the parameterized suite is
// registered under the prefixed name Keys/NumberField.
TEST(NumberField, ShowsItsMarkersAndWaitsOnTheFirstCell) {
  testing_support::ScriptedBackend backend({});
  OpenScreen(backend);
  // With the key script used up, the wait for a key ends in StopRun, which leaves the screen as it
  // stood during the wait. That is how an unfinished entry can be inspected.
  EXPECT_THROW(setup::EnterNumber(7), platform::StopRun);
  EXPECT_EQ(FieldCells(10), " " + Markers(8) + " ");
  EXPECT_EQ(platform::CursorColumn(), kColumn);
}

TEST(NumberField, BackspaceRestoresTheMarkerCell) {
  testing_support::ScriptedBackend backend({"4", "5", kBackspace});
  OpenScreen(backend);
  EXPECT_THROW(setup::EnterNumber(7), platform::StopRun);
  // The 4 stays in column 20, the erased 5 turns back into a marker in column 21, and the cursor
  // returns there: one digit plus seven markers still fill eight cells.
  EXPECT_EQ(FieldCells(10), " 4" + Markers(7) + " ");
  EXPECT_EQ(platform::CursorColumn(), kColumn + 1);
}

TEST(NumberField, CtrlCEndsTheProgram) {
  testing_support::ScriptedBackend backend({"1", "2", kCtrlC});
  OpenScreen(backend);
  // No Enter follows, and the signal type matters: EndProgramSignal shows that the field acted on
  // the key, while StopRun would only mean that the script ran dry.
  EXPECT_THROW(setup::EnterNumber(7), platform::EndProgramSignal);
}

struct DigitCase {
  const char* name;
  std::vector<std::string> keys;
  int result;
  std::string cells;
  int cursorColumn;
};

class DigitField : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitField, EchoesAndReturns) {
  const DigitCase& c = GetParam();
  testing_support::ScriptedBackend backend(c.keys);
  OpenScreen(backend);
  EXPECT_EQ(setup::EnterDigit(3), c.result);
  EXPECT_EQ(FieldCells(static_cast<int>(c.cells.size())), c.cells);
  EXPECT_EQ(platform::CursorColumn(), c.cursorColumn);
}

// A typed digit fills column 20 and leaves the cursor at 21. The default, printed as blank, 3,
// blank from column 19, leaves it at 22. A second digit does not replace the first; it takes a
// Backspace to make room.
INSTANTIATE_TEST_SUITE_P(
    Keys, DigitField,
    ::testing::Values(DigitCase{"EnterTakesTheDefault", {kEnter}, 3, " 3 ", 22},
                      DigitCase{"SecondDigitIgnored", {"7", "8", kEnter}, 7, " 7 ", 21},
                      DigitCase{
                          "BackspaceThenAnother", {"7", kBackspace, "4", kEnter}, 4, " 4 ", 21},
                      DigitCase{"LettersIgnored", {"x", "-", ".", kEnter}, 3, " 3 ", 22}),
    testing_support::CaseName());

TEST(DigitField, CtrlCEndsTheProgram) {
  testing_support::ScriptedBackend backend({kCtrlC});
  OpenScreen(backend);
  EXPECT_THROW(setup::EnterDigit(3), platform::EndProgramSignal);
}

// Has no cells or cursor members: the expected text follows from result, and the closing position
// is the same for all cases.
struct YesNoCase {
  const char* name;
  std::vector<std::string> keys;
  std::string result;
};

class YesNoField : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(YesNoField, ShowsTheLetterAndEndsTheLine) {
  const YesNoCase& c = GetParam();
  testing_support::ScriptedBackend backend(c.keys);
  OpenScreen(backend);
  EXPECT_EQ(setup::EnterYesNo("Y"), c.result);
  EXPECT_EQ(FieldCells(3), " " + c.result + " ");
  // Unlike the number and digit fields, this one finishes its line, so the next output starts at
  // row 6, column 1.
  EXPECT_EQ(platform::CursorRow(), kRow + 1);
  EXPECT_EQ(platform::CursorColumn(), 1);
}

// Letters are shown and returned in upper case whichever case was typed. The first accepted letter
// holds the cell until a Backspace, so n then y gives N, but n, Backspace, y gives Y.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoField,
    ::testing::Values(YesNoCase{"EnterTakesTheDefault", {kEnter}, "Y"},
                      YesNoCase{"LowerCaseN", {"n", kEnter}, "N"},
                      YesNoCase{"OtherKeysIgnored", {"q", "1", "y", kEnter}, "Y"},
                      YesNoCase{"OnlyTheFirstLetter", {"n", "y", kEnter}, "N"},
                      YesNoCase{"Backspace", {"n", kBackspace, "y", kEnter}, "Y"}),
    testing_support::CaseName());

TEST(YesNoField, CtrlCEndsTheProgram) {
  testing_support::ScriptedBackend backend({"n", kCtrlC});
  OpenScreen(backend);
  EXPECT_THROW(setup::EnterYesNo("Y"), platform::EndProgramSignal);
}

TEST(FieldPlacement, AtTheLeftEdgeTheDefaultStartsOnTheField) {
  testing_support::ScriptedBackend backend({kEnter});
  testing_support::ResetEverything();
  platform::InstallBackend(&backend);
  platform::SetScreenMode(12);
  // OpenScreen is not used here because its prompt would put the field at column 20. At column 1
  // there is no cell before the field, so the default's leading blank takes column 1 itself and
  // the 3 lands in column 2.
  platform::LocateCursor(5, 1);
  EXPECT_EQ(setup::EnterDigit(3), 3);
  EXPECT_EQ(ScreenRow(5).substr(0, 3), " 3 ");
}

TEST(FieldPlacement, TooFarRightTheFieldOpensOnTheNextRow) {
  testing_support::ScriptedBackend backend({});
  testing_support::ResetEverything();
  platform::InstallBackend(&backend);
  platform::SetScreenMode(12);
  // Eight cells from column 75 would run to column 82, past the 80 columns of this mode, so the
  // whole field moves to the start of row 6 instead of being split.
  platform::LocateCursor(5, 75);
  EXPECT_THROW(setup::EnterNumber(7), platform::StopRun);
  EXPECT_EQ(platform::CursorRow(), 6);
  EXPECT_EQ(platform::CursorColumn(), 1);
  EXPECT_EQ(ScreenRow(6).substr(0, 8), Markers(8));
}

}  // namespace
