#include "frontends/headless/headless_backend.h"

#include <optional>
#include <utility>

#include "frontends/headless/end_signals.h"
#include "platform/errors.h"

namespace frontends {

HeadlessBackend::HeadlessBackend(std::vector<KeyScriptEvent> events, bool frameLimited)
    : keys_(std::move(events)), frameLimited_(frameLimited) {}

std::string HeadlessBackend::PollKey(const platform::ScreenState&, bool waiting) {
  if (EndSignalCaught()) throw platform::EndProgramSignal{};
  // Inside a wait the idle polls are used up at once: each would only be polled again.
  if (std::optional<std::string> key = keys_.Next(waiting)) return std::move(*key);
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
