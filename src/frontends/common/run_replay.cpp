#include "frontends/common/run_replay.h"

#include <optional>
#include <utility>

namespace frontends {

RunReplay::RunReplay(platform::Backend& inner, std::vector<KeyScriptEvent> events,
                     std::function<void()> played)
    : inner_(inner), script_(std::move(events)), played_(std::move(played)) {}

std::string RunReplay::PollKey(const platform::ScreenState& shown, bool waiting) {
  if (!handedOver_ && script_.Done()) {
    handedOver_ = true;
    inner_.DropTypedAhead();
    if (played_) played_();
  }
  if (handedOver_) return inner_.PollKey(shown, waiting);
  // Not a wait to the front end: a wait's idle polls take their refresh interval each, as when
  // the run was made, instead of sleeping until a key comes.
  inner_.PollKey(shown, false);
  return *script_.Next(false);
}

}  // namespace frontends
