// The energy of one pendulum and how many percent it differs from its start energy. The model
// conserves exactly this energy, so the change is the integration's error. Each raises the
// program's arithmetic errors (6, 5) for a state that has left the single range.
#pragma once

#include "simulation/state.h"

namespace simulation {

// Of `pendulum` under the present parameters.
float KineticEnergy(const PendulumState& pendulum);
// Counted from the lowest point the lower bob can reach.
float PotentialEnergy(const PendulumState& pendulum);

// The change from `startEnergy`, in percent, with the rest position's potential taken off.
// `startEnergy` must not be 0: such a start has no percentage.
float EnergyChangePercent(float kinetic, float potential, float startEnergy);

}  // namespace simulation
