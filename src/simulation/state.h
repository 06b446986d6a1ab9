// The simulation's program-wide state: parameters, both pendulums and the derived values.
#pragma once

#include <cstdint>
#include <string>

namespace simulation {

// Angles in radians from the downward vertical, positive to the right; within [0, twoPi]
// after every completed step.
struct PendulumState {
  float theta1 = 0;
  float theta2 = 0;
  float omega1 = 0;
  float startOmega1 = 0;
  float omega2 = 0;
};

struct PendulumRates {
  float dTheta1 = 0;
  float dOmega1 = 0;
  float dTheta2 = 0;
  float dOmega2 = 0;
};

struct SimParameters {
  float length1 = 0;
  float length2 = 0;
  float mass1 = 0;
  float mass2 = 0;
  float stepSize = 0;
};

struct ModelCoefficients {
  float m2gL1 = 0;
  float m2gL2 = 0;
  float mtgL1 = 0;
  float m2L1L1 = 0;
  float m2L1L2 = 0;
  float m2L2L2 = 0;
  float mtL1L1 = 0;
  float reducedL2L2 = 0;
};

struct SimulationState {
  PendulumState trajectoryA;
  PendulumState trajectoryB;
  SimParameters parameters;
  float halfStep = 0;
  float sixthStep = 0;
  ModelCoefficients coefficients;
  float pi = 0;
  float twoPi = 0;
  float startEnergyA = 0;
  float startEnergyB = 0;
  float restPotential = 0;
  float windowRadius = 0;
  float bobRadius = 0;
  std::int32_t stepCount = 0;
  float delayFactor = 0;
  std::string commandKey;
  std::string programName;
};

extern SimulationState state;

}  // namespace simulation
