// Text on the screen: the cursor, line ends with the scrolling area, the fit rule and zones.
//
// Rows 1 to textRows - 1 scroll; the last row is reached only by LocateCursor and never
// scrolls itself: a line end there scrolls the area and lands on the area's last row.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/text_cells.h"

namespace platform {
namespace {

constexpr int kZoneWidth = 14;
constexpr std::uint8_t kBlank = ' ';

void NewLine() {
  const int areaLastRow = screen.textRows - 1;
  if (screen.cursorRow < areaLastRow) {
    ++screen.cursorRow;
  } else {
    ScrollTextArea();
    screen.cursorRow = areaLastRow;
  }
  screen.cursorColumn = 1;
}

// Writing into the last column moves on to the next line at once.
void PutCharacter(std::uint8_t code) {
  DrawCell(screen.cursorRow, screen.cursorColumn, code);
  if (screen.cursorColumn >= screen.textColumns) {
    NewLine();
  } else {
    ++screen.cursorColumn;
  }
}

// An item that does not fit the rest of the line starts on a new one; an item longer than a
// line then wraps character by character.
void PrintItem(std::string_view item) {
  const int length = static_cast<int>(item.size());
  if (screen.cursorColumn != 1 && screen.cursorColumn + length - 1 > screen.textColumns) {
    NewLine();
  }
  for (const char c : item) PutCharacter(static_cast<std::uint8_t>(c));
}

// Pads with blanks to the next zone, or ends the line when less than a whole zone is left.
void AdvanceToNextZone() {
  const int nextZone = ((screen.cursorColumn - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (nextZone + kZoneWidth - 1 > screen.textColumns) {
    NewLine();
    return;
  }
  while (screen.cursorColumn < nextZone) PutCharacter(kBlank);
}

void Finish(Then then) {
  switch (then) {
    case Then::StayOnLine:
      break;
    case Then::EndLine:
      NewLine();
      break;
    case Then::NextZone:
      AdvanceToNextZone();
      break;
  }
}

}  // namespace

void SetTextColour(int colour) {
  // The two-colour screens (modes 2 and 3) have no colour to choose.
  if (screen.colours == 2 || colour < 0) RaiseError(kIllegalFunctionCall);
  screen.textColour = colour > 15 ? 15 : colour;
}

void LocateCursor(int row, int column) {
  if (row < 1 || row > screen.textRows || column < 1 || column > screen.textColumns) {
    RaiseError(kIllegalFunctionCall);
  }
  screen.cursorRow = row;
  screen.cursorColumn = column;
}

void LocateCursor(int column) {
  LocateCursor(screen.cursorRow, column);
}

int CursorColumn() {
  return screen.cursorColumn;
}
int CursorRow() {
  return screen.cursorRow;
}

void PrintText(std::string_view text, Then then) {
  PrintItem(text);
  Finish(then);
}

void PrintNumber(float value, Then then) {
  PrintItem(FormatNumber(value));
  Finish(then);
}

void PrintNumber(std::int32_t value, Then then) {
  PrintItem(FormatNumber(value));
  Finish(then);
}

void PrintFormatted(std::string_view picture, float value) {
  if (picture != "####.##") RaiseError(kIllegalFunctionCall);
  PrintItem(FormatUsing(value));
}

}  // namespace platform
