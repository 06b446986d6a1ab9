// The program's step for one lane, formula for formula (long double intermediates, every named
// quantity stored as a float, the sines and cosines from the library in double): what the fast
// step falls back to wherever its double arithmetic cannot tell the float the program stores.
// A value the program would refuse sets `failed` instead of raising.
#pragma once

#include "map/lanes.h"
#include "simulation/state.h"

namespace map::exact {

struct Rates {
  float dOmega1 = 0;
  float dOmega2 = 0;
};

Rates RatesOf(float theta1, float omega1, float theta2, float omega2,
              const simulation::ModelCoefficients& k, bool& failed);

// The stage value x + fraction * rate.
float Advanced(float x, float fraction, float rate, bool& failed);

// The Runge-Kutta combination x + sixthStep ((k2 + k3) 2 + k1 + k4).
float Combined(float k1, float k2, float k3, float k4, float x, float sixthStep, bool& failed);

struct LaneState {
  float theta1 = 0;
  float omega1 = 0;
  float theta2 = 0;
  float omega2 = 0;
};

// One whole step of one lane, both angles wrapped.
LaneState Stepped(const LaneState& x, const simulation::ModelCoefficients& k,
                  const StepSizes& sizes, bool& failed);

}  // namespace map::exact
