/*
 * Measures both pendulums' energies, prints their change since the restart on rows 3 and 4, and
 * waits for a key before wiping what it wrote. The simulation stands still meanwhile because this
 * runs inside the frame's key handling. State is only read, so the next step continues from the
 * same values.
 */
#include "program/energy_check.h"

#include <string>

#include "platform/text.h"
#include "program/wait_prompts.h"
#include "setup/text_rows.h"
#include "setup/wait_for_key.h"
#include "simulation/energy.h"
#include "simulation/state.h"

namespace program {
namespace {

using platform::Then;
using simulation::state;

// A start energy of 0 (a start velocity of 0) has no percentage: the field says so instead.
void PrintChange(const char* label, float kinetic, float potential, float startEnergy) {
  platform::PrintText(label, Then::StayOnLine);
  if (startEnergy == 0) {
    // Seven characters, as wide as the picture "####.##", so the text after the field lines up on
    // both rows.
    platform::PrintText("    n/a", Then::StayOnLine);
  } else {
    platform::PrintFormatted("####.##",
                             simulation::EnergyChangePercent(kinetic, potential, startEnergy));
  }
  platform::PrintText("% energy change", Then::EndLine);
}

}  // namespace

void TestEnergy() {
  const float kineticA = simulation::KineticEnergy(state.trajectoryA);
  const float kineticB = simulation::KineticEnergy(state.trajectoryB);
  const float potentialA = simulation::PotentialEnergy(state.trajectoryA);
  const float potentialB = simulation::PotentialEnergy(state.trajectoryB);

  platform::LocateCursor(3, 1);
  PrintChange("1: ", kineticA, potentialA, state.startEnergyA);
  PrintChange("2: ", kineticB, potentialB, state.startEnergyB);
  ShowContinuePrompt();
  setup::WaitForKey();

  const std::string blanks(53, ' ');
  platform::LocateCursor(3, 1);
  platform::PrintText(blanks, Then::EndLine);
  platform::LocateCursor(4, 1);
  platform::PrintText(blanks, Then::EndLine);
  // Wiping row 4 moved the cursor off the bottom row, and RestoreHelpPrompt sets only the column.
  platform::LocateCursor(setup::BottomRow(), 13);
  RestoreHelpPrompt(20);
}

}  // namespace program
