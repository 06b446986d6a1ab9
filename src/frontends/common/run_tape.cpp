/*
 * Wraps another backend and builds the key script of a run from what the inner PollKey returns.
 * Idle polls gather in idlePolls_ until a key comes; the key then moves them into keys_ as text
 * and into polls_ as a count. Run joins those settled parts with whatever is still pending,
 * including the time of a wait that has not returned yet.
 */
#include "frontends/common/run_tape.h"

#include <utility>

#include "frontends/common/key_script.h"

namespace frontends {
namespace {

constexpr std::chrono::nanoseconds kRefreshInterval{1'000'000'000 / 60};

std::string IdleText(std::uint64_t polls) {
  return polls == 0 ? std::string() : "{idle " + std::to_string(polls) + "}";
}

// Clears `waiting` however the poll is left.
class WaitingPoll {
 public:
  WaitingPoll(std::optional<RunTape::Clock::time_point>& waiting, RunTape::Clock::time_point since)
      : waiting_(waiting) {
    waiting_ = since;
  }
  ~WaitingPoll() { waiting_.reset(); }
  WaitingPoll(const WaitingPoll&) = delete;
  WaitingPoll& operator=(const WaitingPoll&) = delete;

 private:
  std::optional<RunTape::Clock::time_point>& waiting_;
};

}  // namespace

RunTape::RunTape(platform::Backend& inner, SharedRun start, bool replaying,
                 std::function<Clock::time_point()> clock)
    : inner_(inner), start_(std::move(start)), replaying_(replaying), clock_(std::move(clock)) {
  start_->keys.clear();
}

RunTape::RunTape(platform::Backend& inner, std::string whyNot)
    : inner_(inner), whyNot_(std::move(whyNot)) {}

std::uint64_t RunTape::IntervalsSince(Clock::time_point since) const {
  // Adding half an interval before the whole-number division rounds to the nearest: 20 ms gives 1,
  // 30 ms gives 2.
  const auto waited = clock_() - since;
  if (waited <= Clock::duration::zero()) return 0;
  return static_cast<std::uint64_t>((waited + kRefreshInterval / 2) / kRefreshInterval);
}

std::string RunTape::PollKey(const platform::ScreenState& shown, bool waiting) {
  std::string key;
  std::uint64_t idlePolls = 0;
  if (waiting && !replaying_) {
    const Clock::time_point since = clock_();
    {
      // The inner scope ends the guard before the wait's time goes into idlePolls_; otherwise Run
      // could count the same wait twice. The guard also clears the mark when the inner PollKey
      // throws.
      WaitingPoll poll(waitingSince_, since);
      key = inner_.PollKey(shown, waiting);
    }
    idlePolls = IntervalsSince(since);
    if (key.empty() && idlePolls == 0) idlePolls = 1;
  } else {
    key = inner_.PollKey(shown, waiting);
    if (key.empty()) idlePolls = 1;
  }
  idlePolls_ += idlePolls;
  if (key.empty()) return key;
  // The key itself takes a poll: three idle polls and then a key add 4.
  polls_ += idlePolls_ + 1;
  if (!tooLong_) {
    keys_ += IdleText(idlePolls_) + KeyScriptText(key);
    // Beyond the longest run that can be shared, the tape keeps no more.
    tooLong_ = keys_.size() > kLongestSharedKeys;
  }
  idlePolls_ = 0;
  return key;
}

SharedRun RunTape::Run() const {
  if (!start_) throw RunLinkError(whyNot_);
  if (tooLong_) {
    throw RunLinkError("this run is too long to share: more than " +
                       std::to_string(kLongestSharedKeys) + " bytes of keys");
  }
  // Idle time after the last key is not in keys_ yet, so it is added here without changing the
  // tape.
  const std::uint64_t idlePolls = idlePolls_ + (waitingSince_ ? IntervalsSince(*waitingSince_) : 0);
  if (polls_ + idlePolls > kLongestReplayPolls) {
    throw RunLinkError("this run is too long to share: more than " +
                       std::to_string(kLongestReplayPolls) +
                       " polls, what a day's run makes at 60 a second");
  }
  SharedRun run = *start_;
  run.keys = keys_ + IdleText(idlePolls);
  return run;
}

}  // namespace frontends
