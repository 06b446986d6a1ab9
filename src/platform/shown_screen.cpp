/*
 * Remembers the screen last reported through ShowingScreen; until a first report, ScreenShown
 * gives kStart.
 */
#include "platform/shown_screen.h"

namespace platform {
namespace {
ShownScreen shown = ShownScreen::kStart;
}

void ShowingScreen(ShownScreen screen) {
  shown = screen;
}

ShownScreen ScreenShown() {
  return shown;
}

}  // namespace platform
