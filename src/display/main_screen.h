// The static part of the simulation screen: title, step size, banner, chart box and labels.
#pragma once

namespace display {

// Clears the screen and draws everything that does not move; empties the chart.
void DrawMainScreen();

// Blanks the chart box, frames it again and restarts the chart at its bottom row.
void ClearSeparationChart();

// True on the 16-colour screens (350 or 480 pixel rows), the only ones where text is coloured.
bool IsColourScreen();

}  // namespace display
