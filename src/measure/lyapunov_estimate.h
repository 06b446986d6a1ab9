// The largest Lyapunov exponent of the pendulum, estimated along the program's own first
// pendulum (trajectoryA) as the run goes on.
//
// A tangent vector, a small change of the state (theta1, omega1, theta2, omega2 in rad and
// rad/s), is carried along trajectoryA by the model's equations linearised about it, in double
// precision: each frame a fourth-order Runge-Kutta step of the frame's length, with the
// linearisation at the frame's two states and at the midpoint of the cubic between them. After
// each frame its Euclidean length has grown by a factor r, and it is scaled back to length 1
// (Benettin's renormalisation, every frame). Its direction turns towards the most stretching
// one, and the mean of ln r per second of model time converges to the largest exponent, whatever
// the norm. The estimate is the sum of ln r over the model seconds since the start; its
// uncertainty the standard error of the means over blocks of kBlockSeconds (the blocks'
// finite-time exponents taken as independent).
//
// It is a finite-time estimate along one trajectory of the single-precision model, not the
// exponent of the ideal pendulum: it settles as the run goes on, and it is none before two
// blocks. It only reads the pendulum: it never changes the run. Its arithmetic is double
// precision's basic operations and the portable sine, cosine and logarithm, so that every
// edition gives it to the same bits.
#pragma once

#include <cstdint>
#include <optional>

#include "simulation/model_linearization.h"
#include "simulation/state.h"

namespace measure {

inline constexpr double kBlockSeconds = 10;

struct ExponentEstimate {
  double perSecond = 0;
  double uncertainty = 0;  // the standard error from the blocks
  std::int64_t blocks = 0;
};

class LyapunovEstimate {
 public:
  // A new start: the estimate begins afresh from trajectoryA as it is now.
  void Start(const simulation::PendulumState& pendulum,
             const simulation::ModelCoefficients& coefficients);
  // trajectoryA after a frame of `seconds`.
  void Frame(const simulation::PendulumState& pendulum,
             const simulation::ModelCoefficients& coefficients, double seconds);

  // None before two whole blocks, or once the tangent has left the double range.
  std::optional<ExponentEstimate> Estimate() const;

 private:
  bool running_ = false;
  simulation::State64 at_;  // trajectoryA at the latest frame
  std::optional<simulation::Linearization> linearAt_;
  simulation::State64 tangent_;
  double logSum_ = 0;  // of the blocks done
  double seconds_ = 0;
  // the block under way (the growths since the last logarithm multiplied in `product_`), and the
  // sum and the sum of squares of the exponents of the blocks done
  double product_ = 1;
  double blockLog_ = 0;
  double blockSeconds_ = 0;
  std::int64_t blocks_ = 0;
  double blockSum_ = 0;
  double blockSquares_ = 0;
};

}  // namespace measure
