// The largest Lyapunov exponent of the pendulum, estimated along the program's own first
// pendulum (trajectoryA) as the run goes on.
//
// A shadow pendulum is kept kShadowDistance from trajectoryA and advanced by the program's own
// step (the single-precision model, its coefficients and step size): after each frame the gap
// between the shadow and trajectoryA (angles taken the short way round; the Euclidean norm over
// theta1, omega1, theta2, omega2 in rad and rad/s) has grown by a factor r, and the shadow is put
// back at kShadowDistance along the gap's direction (Benettin's renormalisation, every frame).
// The direction turns towards the most stretching one, and the mean of ln r per second of model
// time converges to the largest exponent, whatever the norm. The estimate is the sum of ln r
// over the model seconds since the start; its uncertainty the standard error of the means over
// blocks of kBlockSeconds (the finite-time exponents of the blocks taken as independent).
//
// It is a finite-time estimate along one trajectory of the single-precision model, not the
// exponent of the ideal pendulum: it settles as the run goes on (at the default start within a
// few percent of a float64 computation after some minutes), and it is none before two blocks.
// It measures; it never changes the run.
#pragma once

#include <cstdint>
#include <optional>

#include "simulation/state.h"

namespace measure {

inline constexpr double kShadowDistance = 1e-3;
inline constexpr double kBlockSeconds = 10;

struct ExponentEstimate {
  double perSecond = 0;
  double uncertainty = 0;  // the standard error from the blocks
  std::int64_t blocks = 0;
};

class LyapunovEstimate {
 public:
  // A new start: the estimate begins afresh from trajectoryA as it is now.
  void Start(const simulation::PendulumState& pendulum);
  // trajectoryA after a frame of `seconds`, stepped with the program's state as it stands.
  void Frame(const simulation::PendulumState& pendulum, double seconds);

  // None before two whole blocks, or once the shadow's step has failed.
  std::optional<ExponentEstimate> Estimate() const;

 private:
  void PlaceShadow(const simulation::PendulumState& pendulum, const long double gap[4]);

  bool running_ = false;
  simulation::PendulumState shadow_;
  long double logSum_ = 0;
  double seconds_ = 0;
  // the blocks done: the sum and the sum of squares of their exponents
  long double blockLog_ = 0;
  double blockSeconds_ = 0;
  std::int64_t blocks_ = 0;
  long double blockSum_ = 0;
  long double blockSquares_ = 0;
};

}  // namespace measure
