// The parameter screen: a labelled sketch of the pendulum and five questions, each with a
// default that Enter accepts; an unacceptable answer asks again on the same row.
#pragma once

namespace display {

// Sets length2, mass2, both omega1 and stepSize; the caller restarts the simulation.
void EnterParameters();

}  // namespace display
