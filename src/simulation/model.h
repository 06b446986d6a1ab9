// The double-pendulum model and its fourth-order Runge-Kutta step. Formulas are evaluated in
// long double in the written order and every stored value is a float (checked: 6 on overflow,
// 11 on division by zero, 5 for a sine or cosine beyond 2^31).
#pragma once

#include "simulation/state.h"

namespace simulation {

// Fills state.coefficients from state.parameters.
void ComputeCoefficients();

// Fills `coefficients` from `parameters`, field by field as ComputeCoefficients does (an error
// leaves the fields before it written). Touches no program-wide state; raises 6 or 11.
void FillCoefficients(const SimParameters& parameters, ModelCoefficients& coefficients);

// halfStep and sixthStep from state.parameters.stepSize.
void ComputeStepFractions();

// The rates of one state; reads state.coefficients only.
PendulumRates ComputeDerivatives(float theta1, float omega1, float theta2, float omega2);

// Advances `pendulum` by one step of stepSize (using halfStep and sixthStep); wraps both angles.
void IntegrateStep(PendulumState& pendulum);

// Brings an angle into [0, twoPi] by whole turns, as the plain loop of single additions would;
// ends fast for every finite input. Runs as set-up-tools code.
float WrapAngle(float angle);

// WrapAngle's result for the given twoPi, outside any handler slot: it raises nothing and touches
// no program-wide state, so other threads may call it.
float WrapAngleBy(float angle, float twoPi);

}  // namespace simulation
