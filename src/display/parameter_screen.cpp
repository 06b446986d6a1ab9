/*
 * Asks for five values in turn and writes each into the simulation's state as soon as it is
 * accepted. The second length and mass are asked as ratios to the first, which stay as they are,
 * and the second velocity is offered at its old distance from the first. Each default is worked
 * out from the present state just before its question, so the order of the steps matters.
 */
#include "display/parameter_screen.h"

#include <functional>

#include "display/main_screen.h"
#include "platform/arithmetic.h"
#include "platform/graphics.h"
#include "platform/shown_screen.h"
#include "platform/text.h"
#include "setup/entry_fields.h"
#include "setup/state.h"
#include "setup/text_rows.h"
#include "simulation/state.h"

namespace display {
namespace {

using platform::Divide;
using platform::StoreSingle;
using platform::Then;

void DrawSketch() {
  // The world window set here is still in force when EnterParameters returns, so the restart that
  // follows needs to set the simulation's own.
  const float aspect = setup::state.displayMetrics.aspect;
  platform::SetWorldWindow(StoreSingle(Divide(-400.0L, aspect)), -100,
                           StoreSingle(Divide(400.0L, aspect)), 100);
  // One line stands for both rods: from the pivot at 75 through the upper bob at 40 to the lower
  // at -15, which makes the rods 35 and 55 long.
  platform::DrawLine(0, 75, 0, -15, 9);
  platform::DrawCircle(0, 75, 1, 9);
  platform::DrawCircle(0, 40, 3, 10);
  platform::PlotPoint(0, 40, 10);
  platform::DrawCircle(0, -15, 3, 10);
  platform::PlotPoint(0, -15, 10);
}

void PrintLabels() {
  struct Label {
    int row;
    int column;
    const char* text;
  };
  static constexpr Label kLabels[] = {{3, 38, "origin"},
                                      {6, 32, "length 1"},
                                      {8, 33, "mass 1"},
                                      {11, 32, "length 2"},
                                      {15, 33, "mass 2"}};
  for (const Label& label : kLabels) {
    platform::LocateCursor(setup::ScaledRow(label.row), label.column);
    platform::PrintText(label.text, Then::EndLine);
  }
}

// The note under a default line: a line of its own, green on the colour screens.
void PrintNote() {
  const bool colour = IsColourScreen();
  if (colour) platform::SetTextColour(2);
  platform::PrintText("", Then::EndLine);
  if (colour) platform::SetTextColour(15);
}

// Repeats the prompt and a fresh field on the same row until `accepted` holds.
float Ask(const char* prompt, float fieldDefault, const std::function<bool(float)>& accepted) {
  // The only way out is a value that `accepted` takes, so callers store the result without
  // checking it again. A NaN fails each test used below and is asked again.
  for (;;) {
    platform::LocateCursor(1);
    platform::PrintText(prompt, Then::StayOnLine);
    const float value = setup::EnterNumber(fieldDefault);
    if (accepted(value)) return value;
  }
}

// The field leaves the cursor on its own row: the first call ends that row, the second leaves an
// empty one.
void BlankLine() {
  platform::PrintText("", Then::EndLine);
  platform::PrintText("", Then::EndLine);
}

}  // namespace

void EnterParameters() {
  simulation::SimParameters& p = simulation::state.parameters;
  simulation::PendulumState& a = simulation::state.trajectoryA;
  simulation::PendulumState& b = simulation::state.trajectoryB;

  platform::ShowingScreen(platform::ShownScreen::kParameters);
  platform::ClearScreen();
  DrawSketch();
  PrintLabels();
  platform::LocateCursor(setup::ScaledRow(18), 1);

  // Enter keeps the old length: lengths of 2 and 3 give the ratio 1.5, and 1.5 * 2 is 3 again.
  const float lengthRatio = StoreSingle(Divide(p.length2, p.length1));
  platform::PrintText("Press <ENTER> for length 2 to be", Then::StayOnLine);
  platform::PrintNumber(lengthRatio, Then::StayOnLine);
  platform::PrintText("times length 1.", Then::EndLine);
  const float length1 = p.length1;
  // The test is on the product, which is the new length2, and not on the ratio alone. With a
  // positive length1 it refuses zero and negative ratios.
  const float newRatio =
      Ask("Ratio of length 2 to length 1 = ", lengthRatio,
          [length1](float value) { return value * static_cast<long double>(length1) > 0; });
  p.length2 = StoreSingle(newRatio * static_cast<long double>(p.length1));
  BlankLine();

  const float massRatio = StoreSingle(Divide(p.mass2, p.mass1));
  platform::PrintText("Press <ENTER> for mass 2 to be", Then::StayOnLine);
  platform::PrintNumber(massRatio, Then::StayOnLine);
  platform::PrintText("times mass 1.", Then::EndLine);
  PrintNote();
  // Only 0.5 is taken here; after any other answer the question is put again.
  const float newMassRatio =
      Ask("Ratio of mass 2 to mass 1 = ", massRatio, [](float value) { return value == 0.5f; });
  p.mass2 = StoreSingle(newMassRatio * static_cast<long double>(p.mass1));
  // Taken from the start velocities, which this function leaves alone, so the new omega1 values do
  // not disturb it. Start velocities of 7 and 7.01 give about 0.01.
  const float velocityOffset = StoreSingle(static_cast<long double>(b.startOmega1) - a.startOmega1);
  BlankLine();

  platform::PrintText("Press <ENTER> for the initial velocity to be", Then::StayOnLine);
  platform::PrintNumber(a.startOmega1, Then::StayOnLine);
  platform::PrintText("radians/sec.", Then::EndLine);
  PrintNote();
  // Only omega1 is set; startOmega1 keeps its value.
  a.omega1 = Ask("Initial velocity of mass 1 = ", a.startOmega1,
                 [](float value) { return value == 7.0f; });
  BlankLine();

  // Uses the omega1 just entered: 7 plus the offset of about 0.01 offers 7.01, the one value the
  // next question takes.
  const float otherVelocity = StoreSingle(static_cast<long double>(velocityOffset) + a.omega1);
  platform::PrintText("Press <ENTER> for the other initial velocity to be", Then::StayOnLine);
  platform::PrintNumber(otherVelocity, Then::StayOnLine);
  platform::PrintText("radians/sec.", Then::EndLine);
  PrintNote();
  b.omega1 = Ask("Other initial velocity of mass 1 = ", otherVelocity,
                 [](float value) { return value == 7.01f; });
  BlankLine();

  platform::PrintText("Press <ENTER> for an integration stepsize =", Then::StayOnLine);
  platform::PrintNumber(p.stepSize, Then::EndLine);
  // Zero is refused as well as negative steps, so the step size stored is above 0.
  p.stepSize = Ask("Integration step size = ", p.stepSize, [](float value) { return value > 0; });
}

}  // namespace display
