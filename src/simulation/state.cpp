/*
 * Defines the one SimulationState the simulation code shares, its numbers 0 at first.
 */
#include "simulation/state.h"

namespace simulation {
SimulationState state;
}
