#include "frontends/headless/headless_backend.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "frontends/headless/end_signals.h"
#include "platform/errors.h"

namespace frontends {

HeadlessBackend::HeadlessBackend(std::vector<KeyScriptEvent> events, bool frameLimited)
    : events_(std::move(events)), frameLimited_(frameLimited) {}

std::string HeadlessBackend::PollKey(const platform::ScreenState&, bool waiting) {
  if (EndSignalCaught()) throw platform::EndProgramSignal{};
  idlePollsOfLastPoll_ = 0;
  for (;;) {
    if (idlePollsLeft_ > 0) {
      // Inside a wait the idle polls are used up at once: each would only be polled again.
      if (waiting) {
        idlePollsOfLastPoll_ += std::min(
            idlePollsLeft_, std::numeric_limits<std::uint64_t>::max() - idlePollsOfLastPoll_);
        idlePollsLeft_ = 0;
        continue;
      }
      --idlePollsLeft_;
      idlePollsOfLastPoll_ = 1;
      return std::string();
    }
    if (next_ == events_.size()) break;
    KeyScriptEvent& event = events_[next_++];
    if (!event.key.empty()) return std::move(event.key);
    idlePollsLeft_ = event.idlePolls;
  }
  // Keys used up. With a frame limit the animation may run on to it, but a wait for a key
  // would never end.
  if (!frameLimited_ || waiting) throw platform::StopRun{platform::StopReason::KeysUsedUp};
  return std::string();
}

void HeadlessBackend::DropTypedAhead() {
  if (EndSignalCaught()) throw platform::EndProgramSignal{};
}

void HeadlessBackend::Idle(std::int64_t iterations) {
  lastIdleIterations_ = iterations;
  if (EndSignalCaught()) throw platform::EndProgramSignal{};
}

void HeadlessBackend::End() {}

}  // namespace frontends
