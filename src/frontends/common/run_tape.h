// A run taped as it goes, to be shared: the keys the program got, at the polls it got them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "frontends/common/shared_run.h"
#include "platform/backend.h"

namespace frontends {

// Passes every call on to `inner` and notes what each PollKey returned to the program: a key
// in the key script, a poll that found none in {idle N}. A replay that makes the same polls
// and types the same keys at them shows the same screens. A wait only polls until a key comes,
// so how many polls it makes changes nothing; there the tape notes the time instead, one idle
// poll per refresh interval of 1/60 s that went by (at least one for a poll finding no key),
// which is what a replay or a recording of the run makes of it. Front ends differ there: a
// window polls about once an interval, a page sleeps until the key.
class RunTape final : public platform::Backend {
 public:
  using Clock = std::chrono::steady_clock;

  // `start`: where the run starts (its keys are ignored). `replaying`: the keys come from a
  // replay until Live, so a wait's polls are noted as they come, not by time.
  RunTape(platform::Backend& inner, SharedRun start, bool replaying = false,
          std::function<Clock::time_point()> clock = Clock::now);
  // A run whose start a link cannot hold: Run and Link raise RunLinkError(`whyNot`).
  RunTape(platform::Backend& inner, std::string whyNot);

  // From this poll on the keys are the user's.
  void Live() { replaying_ = false; }

  std::string PollKey(const platform::ScreenState& shown, bool waiting) override;
  void DropTypedAhead() override { inner_.DropTypedAhead(); }
  void Idle(std::int64_t iterations) override { inner_.Idle(iterations); }
  void End() override { inner_.End(); }
  bool FileWritten() override { return inner_.FileWritten(); }

  // The run so far, as a shared run and as its link: up to the last poll that returned, and
  // the time a wait's poll has been waiting. Raise RunLinkError when the run cannot be shared
  // (its start, keys beyond kLongestSharedKeys, or more polls than kLongestReplayPolls).
  SharedRun Run() const;
  std::string Link() const { return RunLink(Run()); }

 private:
  // The refresh intervals from `since` to now, rounded.
  std::uint64_t IntervalsSince(Clock::time_point since) const;

  platform::Backend& inner_;
  std::optional<SharedRun> start_;
  std::string whyNot_;
  bool replaying_ = false;
  std::function<Clock::time_point()> clock_ = Clock::now;
  std::string keys_;
  std::uint64_t idlePolls_ = 0;  // since the last key
  std::uint64_t polls_ = 0;      // up to the last key
  bool tooLong_ = false;
  // A poll of a wait under way, since when.
  std::optional<Clock::time_point> waitingSince_;
};

}  // namespace frontends
