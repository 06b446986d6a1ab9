// The mode table, the screen state and the mode switches.
#include <algorithm>
#include <array>

#include "platform/bios.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Columns: mode, width, height, cell width and height, text rows, colours, default colour, circle
// aspect in 256ths. So 107 makes a circle's vertical radius about 0.42 of its horizontal one. In
// mode 3, 25 rows of 14 pixels need 350 lines, two more than the screen's 348.
constexpr std::array<ModeInfo, 5> kModes = {{
    {kStartTextMode, 640, 400, 8, 16, 25, 16, 7, 256},
    {2, 640, 200, 8, 8, 25, 2, 1, 107},
    {9, 640, 350, 8, 14, 25, 16, 15, 187},
    {12, 640, 480, 8, 16, 30, 16, 15, 256},
    {3, 720, 348, 9, 14, 25, 2, 1, 166},
}};

bool AdapterOffers(int mode) {
  switch (mode) {
    case kStartTextMode:
      return true;
    case 2:
      return adapter.offersMode2;
    case 9:
      return adapter.offersMode9;
    case 12:
      return adapter.offersMode12;
    case 3:
      return adapter.offersMode3;
    default:
      return false;
  }
}

// Replaces the whole state, so the generation is saved first and carried on: 7 becomes 8 instead
// of starting again from the default.
void EnterMode(const ModeInfo& info) {
  const std::uint64_t generation = screen.generation;
  screen = ClearedScreen(info);
  screen.generation = generation + 1;
}

}  // namespace

// Whatever is not set here, such as the cursor and the number of text columns, keeps the default
// of ScreenState.
ScreenState ClearedScreen(const ModeInfo& info) {
  ScreenState cleared;
  cleared.mode = info.mode;
  cleared.width = info.width;
  cleared.height = info.height;
  cleared.cellWidth = info.cellWidth;
  cleared.cellHeight = info.cellHeight;
  cleared.textRows = info.textRows;
  cleared.colours = info.colours;
  cleared.circleAspect256 = info.circleAspect256;
  cleared.pixels.assign(static_cast<std::size_t>(info.width) * info.height, 0);
  cleared.printed.assign(static_cast<std::size_t>(cleared.textColumns) * info.textRows, ' ');
  cleared.textColour = info.defaultColour;
  // The viewport edges are inclusive, so a width of 640 gives 639.
  cleared.viewRight = info.width - 1;
  cleared.viewBottom = info.height - 1;
  return cleared;
}

ScreenState screen;
AdapterState adapter;
BiosDataArea bios;

const ModeInfo* FindMode(int mode) {
  for (const ModeInfo& info : kModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

// Needs no null check, since the start text mode is in the table. Unlike SetScreenMode, it leaves
// bios.videoMode as it is.
void ResetScreen() {
  EnterMode(*FindMode(kStartTextMode));
}

void SetScreenMode(int mode) {
  const ModeInfo* info = FindMode(mode);
  // Both checks come before EnterMode, so a refused mode leaves the screen and the BIOS byte
  // untouched.
  if (info == nullptr || !AdapterOffers(mode)) RaiseError(kIllegalFunctionCall);
  EnterMode(*info);
  switch (mode) {
    case kStartTextMode:
      bios.videoMode = 3;
      break;
    case 2:
      bios.videoMode = 6;
      break;
    case 9:
      bios.videoMode = 0x10;
      break;
    case 12:
      bios.videoMode = 0x12;
      break;
    default:
      break;  // the Hercules driver leaves the byte alone
  }
}

// Accepts only the size the mode already has. Viewport, world window and text colour stay as they
// were, while the clearing covers the whole screen.
void SetTextSize(int columns, int rows) {
  const ModeInfo* info = FindMode(screen.mode);
  if (columns != 80 || rows != info->textRows) RaiseError(kIllegalFunctionCall);
  // Like any change of the text size, this clears the screen and homes the cursor.
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
  std::fill(screen.printed.begin(), screen.printed.end(), ' ');
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  ++screen.generation;
}

}  // namespace platform
