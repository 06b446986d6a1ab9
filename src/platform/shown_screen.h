// Which of the program's screens is shown, for hosts that explain the program (the page's hints
// and keypad); the program itself never reads it.
#pragma once

namespace platform {

enum class ShownScreen {
  kStart,         // the text mode the program starts in, before its first screen
  kDisplaySetUp,  // the first-run questions: the adapter, the ring, video.dat
  kMain,          // the pendulums and the chart
  kHelp,          // the help page
  kParameters,    // the parameter screen's questions
};

void ShowingScreen(ShownScreen screen);
ShownScreen ScreenShown();

}  // namespace platform
