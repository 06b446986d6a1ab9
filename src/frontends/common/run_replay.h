// A shared run played again on a live front end at the pace it shows the program, then the
// keyboard handed to the user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontends/common/key_script.h"
#include "frontends/common/key_script_player.h"
#include "platform/backend.h"

namespace frontends {

// While the script lasts, each poll is made of `inner` (which shows the screen and takes its
// time: a refresh interval for a poll that finds no key, also inside a wait) and answered with
// the script's key, the user's keys being left aside; from the first poll after it, `inner`'s
// keys, those typed during the replay dropped. `played` is called then, once.
//
// With `offerLeave`, a key the user types during the replay calls it (to offer leaving the
// replay), and Enter typed after such an offer leaves it: from the next poll the keys are the
// user's, the rest of the script unplayed, as at its end.
class RunReplay final : public platform::Backend {
 public:
  RunReplay(platform::Backend& inner, std::vector<KeyScriptEvent> events,
            std::function<void()> played = {}, std::function<void()> offerLeave = {});

  std::string PollKey(const platform::ScreenState& shown, bool waiting) override;
  void DropTypedAhead() override { inner_.DropTypedAhead(); }
  void Idle(std::int64_t iterations) override { inner_.Idle(iterations); }
  void End() override { inner_.End(); }
  bool FileWritten() override { return inner_.FileWritten(); }

  // Whether the script is used up and the keys are the user's.
  bool Played() const { return handedOver_; }

 private:
  platform::Backend& inner_;
  KeyScriptPlayer script_;
  std::function<void()> played_;
  std::function<void()> offerLeave_;
  bool leaveOffered_ = false;
  bool leaving_ = false;
  bool handedOver_ = false;
};

}  // namespace frontends
