#include "simulation/restart_values.h"

#include "platform/arithmetic.h"
#include "simulation/model.h"

namespace simulation {
namespace {

using platform::StoreSingle;

// Rotation about the upper pivot with the lower rod in line: (m1 + m2) L1^2 omega1^2 / 2.
float StartEnergy(const SimParameters& p, float omega1) {
  return StoreSingle((static_cast<long double>(p.mass1) + p.mass2) * 0.5L * p.length1 * p.length1 *
                     omega1 * omega1);
}

}  // namespace

RestartValues ComputeRestartValues(const SimParameters& parameters, float omegaA, float omegaB) {
  const SimParameters& p = parameters;
  RestartValues values;
  FillCoefficients(p, values.coefficients);
  values.startEnergyA = StartEnergy(p, omegaA);
  values.startEnergyB = StartEnergy(p, omegaB);
  values.restPotential = StoreSingle(static_cast<long double>(p.mass1) * 9.8f * p.length2);
  values.windowRadius = StoreSingle((static_cast<long double>(p.length1) + p.length2) * 1.3f);
  return values;
}

}  // namespace simulation
