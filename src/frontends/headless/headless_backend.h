// The headless backend: keys from a script, no window, no sleeping, the same run every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/common/key_script.h"
#include "frontends/common/key_script_player.h"
#include "platform/backend.h"

namespace frontends {

class HeadlessBackend : public platform::Backend {
 public:
  // `frameLimited`: the run also stops at a frame limit, so it may go on polling in vain after
  // the last key until the limit comes or the program waits for a key.
  HeadlessBackend(std::vector<KeyScriptEvent> events, bool frameLimited);

  // PollKey, DropTypedAhead and Idle throw EndProgramSignal once SIGINT or SIGTERM has come
  // (see CatchEndSignals).
  // The script's next key, or "" for an idle poll (when `waiting`, the idle polls due are used
  // up at once and the next key is returned). Once the keys are used up: throws
  // StopRun{KeysUsedUp} without a frame limit, and with one when `waiting`; else "".
  std::string PollKey(const platform::ScreenState& screen, bool waiting) override;
  // The script types each key when the program polls, so no key is ever ahead: nothing to drop.
  void DropTypedAhead() override;
  // Records `iterations` and returns at once.
  void Idle(std::int64_t iterations) override;
  void End() override;

  // The iterations of the last Idle (0 before any).
  std::int64_t LastIdleIterations() const { return lastIdleIterations_; }
  // How many of the script's idle polls the last PollKey used up (0 when it typed a key at
  // once; all of them due, however many, inside a wait): the polls finding no key that it
  // stands for. Stops at the largest count rather than wrapping.
  std::uint64_t IdlePollsOfLastPoll() const { return keys_.IdlePollsOfLastPoll(); }

 private:
  KeyScriptPlayer keys_;
  bool frameLimited_;
  std::int64_t lastIdleIterations_ = 0;
};

}  // namespace frontends
