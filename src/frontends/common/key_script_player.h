// A key script typed at the program, one poll at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/key_script.h"

namespace frontends {

class KeyScriptPlayer {
 public:
  explicit KeyScriptPlayer(std::vector<KeyScriptEvent> events);

  // The key of the next poll: "" for a poll that finds no key, nullopt once the script is used
  // up. With `idlesAtOnce` the idle polls due are used up at once and the key after them is
  // returned (a wait only polls again, so how many polls it makes changes nothing).
  std::optional<std::string> Next(bool idlesAtOnce);

  // How many of the script's idle polls the last Next used up: 1 for one idle poll, all of them
  // due with `idlesAtOnce` (stopping at the largest count rather than wrapping), 0 when it typed
  // a key at once.
  std::uint64_t IdlePollsOfLastPoll() const { return idlePollsOfLastPoll_; }

  // Whether the script holds no more keys nor idle polls.
  bool Done() const { return idlePollsLeft_ == 0 && next_ == events_.size(); }

 private:
  std::vector<KeyScriptEvent> events_;
  std::size_t next_ = 0;
  std::uint64_t idlePollsLeft_ = 0;
  std::uint64_t idlePollsOfLastPoll_ = 0;
};

}  // namespace frontends
