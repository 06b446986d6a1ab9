/*
 * Prints the help page from top to bottom, waits for a key and puts the main screen back. Text
 * colour is a setting that lasts until the next change, so each green stretch is followed by a
 * return to 15. The page has no cursor positions of its own: the order of the calls is the layout.
 */
#include "display/help_screen.h"

#include "display/main_screen.h"
#include "platform/shown_screen.h"
#include "platform/text.h"
#include "setup/wait_for_key.h"
#include "simulation/state.h"

namespace display {
namespace {

using platform::Then;

// Colour changes happen on the 16-colour screens only.
void Colour(int colour) {
  if (IsColourScreen()) platform::SetTextColour(colour);
}

void Line(const char* text) {
  platform::PrintText(text, Then::EndLine);
}

// A line whose second part is green.
void TwoPartLine(const char* first, const char* second) {
  platform::PrintText(first, Then::StayOnLine);
  Colour(2);
  platform::PrintText(second, Then::EndLine);
  // Back to 15, or the lines after this one would be green too.
  Colour(15);
}

}  // namespace

void ShowHelp() {
  // With a delay factor of 0 the program cannot go faster, so the R and + lines are left out and
  // the page is two rows shorter.
  const bool fullSpeed = simulation::state.delayFactor == 0;

  platform::ShowingScreen(platform::ShownScreen::kHelp);
  // This clears the screen before it prints, so it has to come before all the other text.
  ShowCreditLine();
  Colour(2);
  Line("You may copy this program and share it freely, but only intact and unaltered.");
  Colour(15);
  Line("");
  Line("C  --  clear the screen");
  Line("E  --  exit from the simulation");
  Line("H  --  display this menu");
  TwoPartLine("N  --  enter new parameters", "       (some fixed on demo)");
  Line("P  --  pause until keystroke");
  if (!fullSpeed) Line("R  --  reset the display to its initial speed");
  Line("T  --  test for energy conservation");
  if (!fullSpeed) Line("+  --  speed up the simulation");
  Line("-  --  slow down the simulation");
  Line("2  --  double the stepsize");
  Line("5  --  halve the stepsize");
  TwoPartLine("@  --  graphics screen dump to dot-matrix printer", "  (disabled on demo)");
  TwoPartLine("&  --  graphics screen dump to laser printer", "       (disabled on demo)");
  Line("   --  Press any key to continue  --");
  Line("");
  Colour(10);
  platform::PrintText("VORTELIA", Then::StayOnLine);
  Colour(2);
  Line(" includes 15 demonstrations of the principal features");
  Line("of deterministic chaos in simple and complex systems. Supports Hercules,");
  Line("CGA, EGA, and VGA graphics. Math coprocessors (optional) are supported.");
  Line("");
  Line("To order, call Quarrybrook Science Software at (208) 555-0147.");
  // With the R and + lines shown this is row 24, counted from the credit line; it stays open for
  // the text that follows.
  platform::PrintText("Write to 14 Ferrule Lane, Fenwick, ID 83999 for a free brochure.",
                      Then::StayOnLine);
  Colour(15);
  platform::PrintText(" (Avail. 10/90)", Then::StayOnLine);

  setup::WaitForKey();
  // The page has wiped the pendulums and the chart. This redraws the fixed parts with an empty
  // chart, and the pendulums return with the next DrawStep.
  DrawMainScreen();
}

}  // namespace display
