/*
 * Draws the fixed parts of the simulation screen and resets the chart that DrawStep fills. The two
 * share state.plotRow: it is set to 0 here, and DrawStep raises it by one a step and asks for a
 * new chart once it passes 100. The window radius and the aspect must be set before either drawing
 * function runs.
 */
#include "display/main_screen.h"

#include "display/state.h"
#include "platform/arithmetic.h"
#include "platform/graphics.h"
#include "platform/shown_screen.h"
#include "platform/text.h"
#include "setup/state.h"
#include "setup/text_rows.h"
#include "simulation/state.h"

namespace display {

using platform::Then;

// Comparing floats with == works here because whole numbers of this size are held exactly.
bool IsColourScreen() {
  const float height = setup::state.displayMetrics.screenHeight;
  return height == 350 || height == 480;
}

void DrawMainScreen() {
  const bool colour = IsColourScreen();

  platform::ShowingScreen(platform::ShownScreen::kMain);
  platform::ClearScreen();
  platform::PrintText("double pendulum", Then::EndLine);
  platform::LocateCursor(1, 45);
  platform::PrintText("integration stepsize =", Then::StayOnLine);
  platform::PrintNumber(simulation::state.parameters.stepSize, Then::StayOnLine);
  platform::LocateCursor(2, 1);
  if (colour) platform::SetTextColour(2);
  platform::PrintText("", Then::StayOnLine);
  if (colour) platform::SetTextColour(10);
  platform::PrintText(" VORTELIA", Then::StayOnLine);
  if (colour) platform::SetTextColour(2);
  platform::PrintText(". Help menu includes order information. *", Then::EndLine);
  if (colour) platform::SetTextColour(15);
  platform::LocateCursor(3, 69);
  platform::PrintText("Separation", Then::StayOnLine);
  platform::LocateCursor(setup::ScaledRow(23), 66);
  platform::PrintText("0", Then::StayOnLine);
  platform::LocateCursor(78);
  platform::PrintText("max", Then::StayOnLine);
  ClearSeparationChart();
  platform::LocateCursor(setup::BottomRow(), 24);
  platform::PrintText(kHelpPrompt, Then::StayOnLine);
}

void ClearSeparationChart() {
  using platform::Divide;
  using platform::StoreSingle;
  // The box has to match the bars of DrawStep, which use the same factors: row 100 lies at 0.015 *
  // 100 - 0.75 = 0.75, the top edge, and a separation of 1 ends at 1.5 + 3.25 = 4.75, the right
  // edge.
  const float windowRadius = simulation::state.windowRadius;
  const float aspect = setup::state.displayMetrics.aspect;

  // DrawStep counts before it draws, so after DrawMainScreen the first bar is at row 1. When
  // DrawStep itself clears the chart, its bar follows at row 0, on the bottom edge.
  state.plotRow = 0;
  const float left = StoreSingle(Divide(3.25L * windowRadius, aspect));
  const float bottom = StoreSingle(-0.75L * windowRadius);
  const float right = StoreSingle(Divide(4.75L * windowRadius, aspect));
  const float top = StoreSingle(0.75L * windowRadius);
  // The fill comes first, since it covers the same corners and would wipe out the frame.
  platform::FillBox(left, bottom, right, top, 0);
  platform::DrawBox(left, bottom, right, top, 1);
}

}  // namespace display
