/*
 * Hands out a key script one poll at a time. An event is taken either as a key or as a count of
 * idle polls, which idlePollsLeft_ carries from call to call until it is used up and the next
 * event is read.
 */
#include "frontends/common/key_script_player.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace frontends {

KeyScriptPlayer::KeyScriptPlayer(std::vector<KeyScriptEvent> events) : events_(std::move(events)) {}

std::optional<std::string> KeyScriptPlayer::Next(bool idlesAtOnce) {
  idlePollsOfLastPoll_ = 0;
  for (;;) {
    if (idlePollsLeft_ > 0) {
      if (idlesAtOnce) {
        idlePollsOfLastPoll_ += std::min(
            idlePollsLeft_, std::numeric_limits<std::uint64_t>::max() - idlePollsOfLastPoll_);
        idlePollsLeft_ = 0;
        continue;
      }
      --idlePollsLeft_;
      idlePollsOfLastPoll_ = 1;
      return std::string();
    }
    if (next_ == events_.size()) return std::nullopt;
    KeyScriptEvent& event = events_[next_++];
    if (!event.key.empty()) return std::move(event.key);
    // A count of 0 costs no poll: the loop goes straight on to the next event.
    idlePollsLeft_ = event.idlePolls;
  }
}

}  // namespace frontends
