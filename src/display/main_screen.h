// The static part of the simulation screen: title, step size, banner, chart box and labels.
#pragma once

#include <string_view>

namespace display {

// The prompt the main screen shows on its bottom row, from column 24.
inline constexpr std::string_view kHelpPrompt = "--  Press 'H' for Help Menu  --";

// Clears the screen and draws everything that does not move; empties the chart.
void DrawMainScreen();

// Blanks the chart box, frames it again and restarts the chart at its bottom row.
void ClearSeparationChart();

// True on the 16-colour screens (350 or 480 pixel rows), the only ones where text is coloured.
bool IsColourScreen();

}  // namespace display
