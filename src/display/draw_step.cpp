// The previous picture is removed by drawing the same rods and outlines again in colour 0, so
// only the pixels that change are touched. The saved positions outlive restarts: the first
// erase after a restart uses the old coordinates in the new window.
#include "display/draw_step.h"

#include "display/main_screen.h"
#include "display/state.h"
#include "platform/arithmetic.h"
#include "platform/graphics.h"
#include "setup/state.h"
#include "simulation/separation.h"
#include "simulation/state.h"

namespace display {
namespace {

using platform::StoreSingle;

// The pivot and the bob radius as the screen shows them, the same for every figure of a step.
struct OnScreen {
  platform::ScreenPoint pivot;
  platform::ScreenRadius bobRadius;
};

// Each bob is mapped to the screen once for its rod ends, outline and centre.
void DrawPendulum(const OnScreen& fixed, const BobPositions& bobs, int rodColour, int bobColour,
                  bool centres) {
  const platform::ScreenPoint upper = platform::MapToScreen(bobs.x1, bobs.y1);
  const platform::ScreenPoint lower = platform::MapToScreen(bobs.x2, bobs.y2);
  platform::DrawLine(fixed.pivot, upper, rodColour);
  platform::DrawLine(upper, lower, rodColour);
  platform::DrawCircle(upper, fixed.bobRadius, bobColour);
  platform::DrawCircle(lower, fixed.bobRadius, bobColour);
  if (centres) {
    platform::PlotPoint(upper, bobColour);
    platform::PlotPoint(lower, bobColour);
  }
}

}  // namespace

void DrawStep() {
  using platform::Divide;
  const simulation::SimulationState& sim = simulation::state;
  const float length1 = sim.parameters.length1;
  const float length2 = sim.parameters.length2;
  const float aspect = setup::state.displayMetrics.aspect;

  // Mapping raises nothing (a negative radius is refused where a circle is drawn), so both
  // can come first.
  const OnScreen fixed{platform::MapToScreen(0, 0), platform::CircleRadiusOnScreen(sim.bobRadius)};
  DrawPendulum(fixed, state.positionsA, 0, 0, false);
  DrawPendulum(fixed, state.positionsB, 0, 0, false);
  state.positionsA = simulation::PositionsOf(sim.trajectoryA, length1, length2);
  state.positionsB = simulation::PositionsOf(sim.trajectoryB, length1, length2);
  DrawPendulum(fixed, state.positionsA, 9, 10, true);
  DrawPendulum(fixed, state.positionsB, 12, 13, true);

  state.plotRow = static_cast<std::int16_t>(state.plotRow + 1);
  if (state.plotRow > 100) ClearSeparationChart();

  const float separation =
      simulation::SeparationOf(state.positionsA, state.positionsB, length1, length2);

  const float windowRadius = sim.windowRadius;
  const float barY =
      StoreSingle((0.015f * static_cast<long double>(state.plotRow) - 0.75L) * windowRadius);
  const float barLeft = StoreSingle(Divide(3.25L * windowRadius, aspect));
  const float barRight = StoreSingle(Divide((1.5L * separation + 3.25L) * windowRadius, aspect));
  platform::DrawLine(barLeft, barY, barRight, barY);
}

}  // namespace display
