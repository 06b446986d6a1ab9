// The values a restart derives from the parameters and the two start velocities, shared by the
// program's restart and every other run of the model (the map's cells), so that both hold the
// same bits and fail at the same starts.
#pragma once

#include "simulation/state.h"

namespace simulation {

struct RestartValues {
  ModelCoefficients coefficients;
  float startEnergyA = 0;  // the kinetic energy of each pendulum at the start
  float startEnergyB = 0;
  float restPotential = 0;  // the potential of the rest position, taken off the energy check
  float windowRadius = 0;   // the world window's half height: the pendulums' reach and a margin
};

// In the program's order: the coefficients, both start energies, the rest potential, the window
// radius, each stored as a single as it is formed. Touches no program-wide state; raises 6 or 11
// where a value leaves the single range.
RestartValues ComputeRestartValues(const SimParameters& parameters, float omegaA, float omegaB);

}  // namespace simulation
