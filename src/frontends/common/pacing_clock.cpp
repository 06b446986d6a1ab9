// The reference is when the previous present was due. It moves on by whole intervals, so that
// late wakeups do not add up and the presents keep the display's rate; a program that fell
// behind (a wait for a key, a slow frame) starts afresh instead of catching up in a burst.
// Moving it on by every idle makes an idle add its time to the frame instead of being absorbed
// by the wait for the next present: an idle of one interval doubles the frame.
#include "frontends/common/pacing_clock.h"

#include "platform/backend.h"

namespace frontends {

PacingClock::Clock::duration IdleLength(std::int64_t iterations) {
  const std::chrono::duration<long double> length(iterations / platform::kIdleIterationsPerSecond);
  return std::chrono::duration_cast<PacingClock::Clock::duration>(length);
}

void PacingClock::SetRefreshRate(int refreshRate) {
  refreshInterval_ = std::chrono::nanoseconds(1'000'000'000 / (refreshRate > 0 ? refreshRate : 60));
}

void PacingClock::Presented(Clock::time_point now) {
  reference_ += refreshInterval_;
  if (now - reference_ >= refreshInterval_) reference_ = now;
}

PacingClock::Clock::duration PacingClock::AddIdle(std::int64_t iterations) {
  const Clock::duration length = IdleLength(iterations);
  reference_ += length;
  return length;
}

}  // namespace frontends
