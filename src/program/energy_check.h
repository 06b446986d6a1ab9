// The energy-conservation test: how many percent each pendulum's energy differs from its
// energy at the last restart, printed over the running screen until a key is pressed.
#pragma once

namespace program {

// Changes nothing in the simulation.
void TestEnergy();

}  // namespace program
