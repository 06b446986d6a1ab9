#include "frontends/common/run_replay.h"

#include <optional>
#include <utility>

namespace frontends {

namespace {

constexpr char kEnter[] = "\r";

}  // namespace

RunReplay::RunReplay(platform::Backend& inner, std::vector<KeyScriptEvent> events,
                     std::function<void()> played, std::function<void()> offerLeave)
    : inner_(inner),
      script_(std::move(events)),
      played_(std::move(played)),
      offerLeave_(std::move(offerLeave)) {}

std::string RunReplay::PollKey(const platform::ScreenState& shown, bool waiting) {
  if (!handedOver_ && (script_.Done() || leaving_)) {
    handedOver_ = true;
    inner_.DropTypedAhead();
    if (played_) played_();
  }
  if (handedOver_) return inner_.PollKey(shown, waiting);
  // Not a wait to the front end: a wait's idle polls take their refresh interval each, as when
  // the run was made, instead of sleeping until a key comes.
  const std::string typed = inner_.PollKey(shown, false);
  if (offerLeave_ && !typed.empty()) {
    if (leaveOffered_ && typed == kEnter) {
      leaving_ = true;
    } else {
      leaveOffered_ = true;
      offerLeave_();
    }
  }
  return *script_.Next(false);
}

}  // namespace frontends
