// The virtual screen: one indexed framebuffer in the current mode's size, with the text
// cursor, text colour, viewport and world window. Backends only read it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The mode the program starts in (and stays in when no graphics mode can be set).
inline constexpr int kStartTextMode = 0;

struct ModeInfo {
  int mode;
  int width;
  int height;
  int cellWidth;
  int cellHeight;
  int textRows;
  int colours;  // 2 or 16
  int defaultColour;
  int circleAspect256;  // vertical circle radius = horizontal radius * this / 256
};

// The table of modes 0 (start text mode), 2, 9, 12 and 3; nullptr for any other number.
const ModeInfo* FindMode(int mode);

struct ScreenState {
  int mode = kStartTextMode;
  int width = 640;
  int height = 400;
  int cellWidth = 8;
  int cellHeight = 16;
  int textColumns = 80;
  int textRows = 25;
  int colours = 16;
  int circleAspect256 = 256;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 400, 0);
  // The code last printed in each text cell, row by row (textColumns a row), a space where none
  // was since the cell was last cleared. A side record for readers of the screen's text: the
  // program never reads it, and drawing never looks at it.
  std::vector<std::uint8_t> printed = std::vector<std::uint8_t>(80 * 25, ' ');

  int cursorRow = 1;
  int cursorColumn = 1;
  int textColour = 7;

  // Viewport in pixels, edges included; the whole screen when none is set.
  bool viewportSet = false;
  int viewLeft = 0;
  int viewTop = 0;
  int viewRight = 639;
  int viewBottom = 399;

  // World window, normalised so that xMin < xMax and yMin < yMax.
  bool windowSet = false;
  float xMin = 0;
  float yMin = 0;
  float xMax = 0;
  float yMax = 0;

  // Bumped by every change of the pixels; a backend shows the screen when it has moved.
  std::uint64_t generation = 0;
};

extern ScreenState screen;

// A screen of `info`'s mode as entering it leaves it: every pixel 0, no viewport, the cursor home.
ScreenState ClearedScreen(const ModeInfo& info);

// The graphics modes the adapter offers (the start text mode always works).
struct AdapterState {
  bool offersMode2 = true;
  bool offersMode9 = true;
  bool offersMode12 = true;
  bool offersMode3 = true;
};

extern AdapterState adapter;

// Back to the start text mode, cleared (start of a run, tests).
void ResetScreen();

}  // namespace platform
