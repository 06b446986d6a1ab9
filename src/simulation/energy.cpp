/*
 * Computes a pendulum's kinetic and potential energy and the percentage by which their sum has
 * drifted. Each sum builds up in a float that StoreSingle rounds after every term, so the order of
 * the terms affects the result. Masses, lengths and restPotential come from the shared state and
 * must be set first.
 */
#include "simulation/energy.h"

#include "platform/arithmetic.h"

namespace simulation {
namespace {

using platform::Cosine;
using platform::StoreSingle;

using Real = long double;

}  // namespace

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

// With both angles 0 this gives mass1 * length2 * 9.8, because the upper bob then hangs length2
// above the zero level.
float PotentialEnergy(const PendulumState& s) {
  const SimParameters& p = state.parameters;
  float e = StoreSingle(((1 - Cosine(s.theta1)) * p.length1 + p.length2) * p.mass1 * 9.8f);
  e = StoreSingle(((1 - Cosine(s.theta1)) * p.length1 + (1 - Cosine(s.theta2)) * p.length2) *
                      p.mass2 * 9.8f +
                  e);
  return e;
}

// startEnergy must already exclude restPotential, as only `potential` has it taken off here.
// Potential 12, kinetic 0, start 10 and rest 1 give (12 - 10 - 1 + 0) * 100 / 10 = 10 percent.
float EnergyChangePercent(float kinetic, float potential, float startEnergy) {
  return StoreSingle(platform::Divide(
      ((static_cast<Real>(potential) - startEnergy - state.restPotential) + kinetic) * 100,
      startEnergy));
}

}  // namespace simulation
