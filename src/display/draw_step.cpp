// The previous picture is removed by drawing the same rods and outlines again in colour 0, so
// only the pixels that change are touched. The saved positions outlive restarts: the first
// erase after a restart uses the old coordinates in the new window.
#include "display/draw_step.h"

#include "display/main_screen.h"
#include "display/state.h"
#include "platform/arithmetic.h"
#include "platform/graphics.h"
#include "setup/state.h"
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

// The lower rod's angle is checked after the upper bob is stored, as it is first needed there.
BobPositions Positions(const simulation::PendulumState& pendulum) {
  using platform::SineAndCosineInDouble;
  const float length1 = simulation::state.parameters.length1;
  const float length2 = simulation::state.parameters.length2;
  BobPositions bobs;
  const platform::SineAndCosine upper = SineAndCosineInDouble(pendulum.theta1);
  bobs.x1 = StoreSingle(static_cast<long double>(upper.sine) * length1);
  bobs.y1 = StoreSingle(-static_cast<long double>(length1) * upper.cosine);
  const platform::SineAndCosine lower = SineAndCosineInDouble(pendulum.theta2);
  bobs.x2 = StoreSingle(static_cast<long double>(lower.sine) * length2 + bobs.x1);
  bobs.y2 = StoreSingle(bobs.y1 - static_cast<long double>(lower.cosine) * length2);
  return bobs;
}

long double Squared(float a, float b) {
  const long double difference = static_cast<long double>(a) - b;
  return difference * difference;
}

}  // namespace

void DrawStep() {
  using platform::Divide;
  using platform::SquareRoot;
  const simulation::SimulationState& sim = simulation::state;
  const float length1 = sim.parameters.length1;
  const float length2 = sim.parameters.length2;
  const float aspect = setup::state.displayMetrics.aspect;

  // Mapping raises nothing (a negative radius is refused where a circle is drawn), so both
  // can come first.
  const OnScreen fixed{platform::MapToScreen(0, 0), platform::CircleRadiusOnScreen(sim.bobRadius)};
  DrawPendulum(fixed, state.positionsA, 0, 0, false);
  DrawPendulum(fixed, state.positionsB, 0, 0, false);
  state.positionsA = Positions(sim.trajectoryA);
  state.positionsB = Positions(sim.trajectoryB);
  DrawPendulum(fixed, state.positionsA, 9, 10, true);
  DrawPendulum(fixed, state.positionsB, 12, 13, true);

  state.plotRow = static_cast<std::int16_t>(state.plotRow + 1);
  if (state.plotRow > 100) ClearSeparationChart();

  const BobPositions& a = state.positionsA;
  const BobPositions& b = state.positionsB;
  const long double distance = SquareRoot(Squared(a.x1, b.x1) + Squared(a.x2, b.x2) +
                                          Squared(a.y1, b.y1) + Squared(a.y2, b.y2));
  const long double upperReach = 2.0L * length1;
  const long double fullReach = 2.0L * (static_cast<long double>(length1) + length2);
  const float separation =
      StoreSingle(Divide(distance, SquareRoot(upperReach * upperReach + fullReach * fullReach)));

  const float windowRadius = sim.windowRadius;
  const float barY =
      StoreSingle((0.015f * static_cast<long double>(state.plotRow) - 0.75L) * windowRadius);
  const float barLeft = StoreSingle(Divide(3.25L * windowRadius, aspect));
  const float barRight = StoreSingle(Divide((1.5L * separation + 3.25L) * windowRadius, aspect));
  platform::DrawLine(barLeft, barY, barRight, barY);
}

}  // namespace display
