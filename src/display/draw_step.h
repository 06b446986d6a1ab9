// The per-step drawing: both pendulums erased and redrawn, one bar added to the chart.
#pragma once

namespace display {

void DrawStep();

}  // namespace display
