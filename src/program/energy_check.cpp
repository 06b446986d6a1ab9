// The model conserves exactly this energy, so the printed change is the integration's error.
// Potential energy is counted from the lowest point the lower bob can reach.
#include "program/energy_check.h"

#include <string>

#include "platform/arithmetic.h"
#include "platform/text.h"
#include "program/wait_prompts.h"
#include "setup/text_rows.h"
#include "setup/wait_for_key.h"
#include "simulation/state.h"

namespace program {
namespace {

using platform::Cosine;
using platform::StoreSingle;
using platform::Then;
using simulation::PendulumState;
using simulation::SimParameters;
using simulation::state;

using Real = long double;

float KineticEnergy(const PendulumState& s) {
  const SimParameters& p = state.parameters;
  float k = StoreSingle(0.5L * p.mass1 * p.length1 * p.length1 * s.omega1 * s.omega1);
  k = StoreSingle(0.5L * p.mass2 * p.length1 * p.length1 * s.omega1 * s.omega1 + k);
  k = StoreSingle(0.5L * p.mass2 * p.length2 * p.length2 * s.omega2 * s.omega2 + k);
  k = StoreSingle(Cosine(static_cast<Real>(s.theta1) - s.theta2) * p.mass2 * p.length1 * p.length2 *
                      s.omega1 * s.omega2 +
                  k);
  return k;
}

float PotentialEnergy(const PendulumState& s) {
  const SimParameters& p = state.parameters;
  float e = StoreSingle(((1 - Cosine(s.theta1)) * p.length1 + p.length2) * p.mass1 * 9.8f);
  e = StoreSingle(((1 - Cosine(s.theta1)) * p.length1 + (1 - Cosine(s.theta2)) * p.length2) *
                      p.mass2 * 9.8f +
                  e);
  return e;
}

// A start energy of 0 (a start velocity of 0) has no percentage: the field says so instead.
void PrintChange(const char* label, float kinetic, float potential, float startEnergy) {
  platform::PrintText(label, Then::StayOnLine);
  if (startEnergy == 0) {
    platform::PrintText("    n/a", Then::StayOnLine);
  } else {
    const float change = StoreSingle(platform::Divide(
        ((static_cast<Real>(potential) - startEnergy - state.restPotential) + kinetic) * 100,
        startEnergy));
    platform::PrintFormatted("####.##", change);
  }
  platform::PrintText("% energy change", Then::EndLine);
}

}  // namespace

void TestEnergy() {
  const float kineticA = KineticEnergy(state.trajectoryA);
  const float kineticB = KineticEnergy(state.trajectoryB);
  const float potentialA = PotentialEnergy(state.trajectoryA);
  const float potentialB = PotentialEnergy(state.trajectoryB);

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
  platform::LocateCursor(setup::BottomRow(), 13);
  RestoreHelpPrompt(20);
}

}  // namespace program
