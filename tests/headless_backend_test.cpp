#include "frontends/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using frontends::HeadlessBackend;
using frontends::ParseKeyScript;
using platform::StopReason;

// Polls until the backend stops the run; returns the keys seen ("" for idle polls), giving up
// after `limit` polls.
std::vector<std::string> PollAll(HeadlessBackend& backend, bool waiting, int limit, bool& stopped) {
  std::vector<std::string> keys;
  stopped = false;
  for (int i = 0; i < limit; ++i) {
    try {
      keys.push_back(backend.PollKey(platform::screen, waiting));
    } catch (const platform::StopRun& stop) {
      EXPECT_EQ(stop.reason, StopReason::KeysUsedUp);
      stopped = true;
      break;
    }
  }
  return keys;
}

struct PollCase {
  const char* script;
  bool frameLimited;
  bool waiting;
  std::vector<std::string> keys;  // what the polls return before the stop (or the give-up)
  bool stops;
};

TEST(HeadlessBackend, TypesTheScriptAndStopsByTheRules) {
  const std::string f1{'\0', ';'};
  const std::vector<PollCase> cases = {
      {"", false, false, {}, true},
      {"", false, true, {}, true},
      {"ab", false, false, {"a", "b"}, true},
      {"a{idle 2}{f1}", false, false, {"a", "", "", f1}, true},
      {"{idle 0}a{idle 1}", false, false, {"a", ""}, true},
      // Inside a wait the idle polls are used up at once, however many they are.
      {"{idle 2}", false, true, {}, true},
      {"{idle 18446744073709551615}x", false, true, {"x"}, true},
      {"a{idle 3}{idle 4}b", false, true, {"a", "b"}, true},
      // With a frame limit the animation polls on in vain ...
      {"a", true, false, {"a", "", "", ""}, false},
      // ... but a wait for a key after the last one stops the run.
      {"a{idle 1}", true, true, {"a"}, true},
  };
  for (const PollCase& c : cases) {
    HeadlessBackend backend(ParseKeyScript(c.script), c.frameLimited);
    bool stopped = false;
    EXPECT_EQ(
        PollAll(backend, c.waiting, static_cast<int>(c.keys.size()) + (c.stops ? 1 : 0), stopped),
        c.keys)
        << c.script;
    EXPECT_EQ(stopped, c.stops) << c.script;
  }
}

TEST(HeadlessBackend, FrameLimitedRunStopsAtTheFirstWaitAfterTheKeys) {
  HeadlessBackend backend(ParseKeyScript("x"), true);
  EXPECT_EQ(backend.PollKey(platform::screen, true), "x");  // a waiting poll with a key left
  EXPECT_EQ(backend.PollKey(platform::screen, false), "");
  EXPECT_THROW(backend.PollKey(platform::screen, true), platform::StopRun);
}

TEST(HeadlessBackend, AWaitUsesUpTheIdlePollsTheAnimationLeft) {
  HeadlessBackend backend(ParseKeyScript("{idle 1000000000000}x{idle 2}y"), false);
  EXPECT_EQ(backend.PollKey(platform::screen, false), "");
  EXPECT_EQ(backend.PollKey(platform::screen, false), "");
  EXPECT_EQ(backend.PollKey(platform::screen, true), "x");
  EXPECT_EQ(backend.PollKey(platform::screen, false), "");
  EXPECT_EQ(backend.PollKey(platform::screen, false), "");
  EXPECT_EQ(backend.PollKey(platform::screen, false), "y");
}

// What a recording counts as time: each poll finding no key, however a wait uses them up.
TEST(HeadlessBackend, CountsTheIdlePollsEachPollStandsFor) {
  HeadlessBackend backend(
      ParseKeyScript("x{idle 2}a{idle 3}{idle 4}b{idle 18446744073709551615}{idle 5}c"), false);
  const struct {
    bool waiting;
    std::string key;
    std::uint64_t idlePolls;
  } polls[] = {
      {false, "x", 0},
      {false, "", 1},
      {true, "a", 1},
      {true, "b", 7},
      {true, "c", std::numeric_limits<std::uint64_t>::max()},
  };
  for (const auto& poll : polls) {
    EXPECT_EQ(backend.PollKey(platform::screen, poll.waiting), poll.key);
    EXPECT_EQ(backend.IdlePollsOfLastPoll(), poll.idlePolls) << "key " << poll.key;
  }
}

TEST(HeadlessBackend, IdleRecordsTheLastCountAndDropIsHarmless) {
  HeadlessBackend backend(ParseKeyScript("ab"), false);
  EXPECT_EQ(backend.LastIdleIterations(), 0);
  backend.Idle(1200);
  backend.Idle(2400);
  EXPECT_EQ(backend.LastIdleIterations(), 2400);
  backend.DropTypedAhead();  // the script's keys are typed when polled: nothing is ahead
  EXPECT_EQ(backend.PollKey(platform::screen, false), "a");
  EXPECT_EQ(backend.PollKey(platform::screen, false), "b");
}

}  // namespace
