// When a front end shows the next picture: every changed screen, one refresh interval after the
// previous one was due, each idle of the step loop adding its nominal length to the frame.
#pragma once

#include <chrono>
#include <cstdint>

namespace frontends {

// The nominal wall-clock length of an idle of `iterations` empty iterations.
std::chrono::steady_clock::duration IdleLength(std::int64_t iterations);

class PacingClock {
 public:
  using Clock = std::chrono::steady_clock;

  // `refreshRate` in Hz; a display that does not say is taken as 60 Hz.
  void SetRefreshRate(int refreshRate);
  Clock::duration RefreshInterval() const { return refreshInterval_; }

  // When a changed screen may be shown; the first one at once.
  Clock::time_point NextPresentDue() const { return reference_ + refreshInterval_; }
  // A screen was shown at `now`, no sooner than NextPresentDue().
  void Presented(Clock::time_point now);
  // The frame holds an idle of `iterations`: the next present comes that much later. Returns
  // the idle's length, for the caller to wait.
  Clock::duration AddIdle(std::int64_t iterations);

 private:
  Clock::duration refreshInterval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
  Clock::time_point reference_{};
};

}  // namespace frontends
