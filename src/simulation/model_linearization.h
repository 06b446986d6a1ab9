// The model's equations (model.h's header gives them) in double precision, with their
// derivative: for a measurement that follows the model's motion rather than reproduce the
// program's arithmetic, such as how fast nearby motions part. Only basic operations and the
// portable sine and cosine, so the same bits on every edition; touches no program-wide state
// and raises nothing.
#pragma once

#include "simulation/state.h"

namespace simulation {

// A state of one pendulum in double precision: theta1, omega1, theta2, omega2.
struct State64 {
  double theta1 = 0;
  double omega1 = 0;
  double theta2 = 0;
  double omega2 = 0;
};

// The sines and cosines of a state's two angles.
struct AngleTrig {
  double sin1 = 0;
  double cos1 = 1;
  double sin2 = 0;
  double cos2 = 1;
};

AngleTrig TrigOf(const State64& at);

// The model linearised at one state: its rates there, and the rates' change along any small
// change of the state (the Jacobian applied to it).
class Linearization {
 public:
  Linearization(const ModelCoefficients& coefficients, const State64& at);
  // The same with the sines and cosines of its angles known.
  Linearization(const ModelCoefficients& coefficients, const State64& at, const AngleTrig& trig);

  const AngleTrig& Trig() const { return trig_; }

  // d/dt of the state.
  const State64& Rates() const { return rates_; }
  // The Jacobian of Rates() applied to `change`.
  State64 Along(const State64& change) const;

 private:
  double m2L1L2_, mtgL1_, m2L1L1_, m2gL1_, m2gL2_, reducedL2L2_;
  double omega1_, omega2_;
  AngleTrig trig_;
  double s_, c_;
  double over1_, over2_, inner1_, inner2_;  // over: 1 / the denominator
  State64 rates_;
};

}  // namespace simulation
