// program::Run: how it counts frames, how it reports the end, and that it leaves no backend
// installed.
#include "support/program_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/adapters.h"
#include "program/run.h"
#include "support/program_texts.h"

namespace {

using testing_support::Concat;
using testing_support::kVgaVideoDat;
using testing_support::Repeat;
using testing_support::ScriptedBackend;

struct Observed {
  std::vector<std::int64_t> drawn;
  std::vector<std::pair<std::int64_t, std::int64_t>> ended;  // frame, idle iterations
};

program::RunOutcome RunObserved(ScriptedBackend& backend, Observed& seen,
                                std::optional<std::int64_t> frameLimit = {}) {
  const testing_support::RunFolder folder(kVgaVideoDat);
  program::RunOptions options;
  options.adapter = platform::Offers(platform::Adapter::Vga);
  options.workFolder = folder.Path();
  options.frameLimit = frameLimit;
  options.frameDrawn = [&seen](std::int64_t frame) { seen.drawn.push_back(frame); };
  options.frameEnded = [&seen](std::int64_t frame, std::int64_t idle) {
    seen.ended.emplace_back(frame, idle);
  };
  return program::Run(backend, options);
}

// A run that blows up: the frame whose step fails is never drawn but still counts, so the
// frames that end are numbered 1, 2, 3 ... without a gap, and the last one idles 0.
TEST(ProgramRun, AFrameCutShortByAnErrorCountsAndEndsWithoutIdle) {
  ScriptedBackend backend(Concat({Repeat("", 100), Repeat("2", 7), Repeat("", 50), {"-"}}));
  Observed seen;
  const program::RunOutcome outcome = RunObserved(backend, seen);

  EXPECT_EQ(outcome.end, program::RunEnd::KeysUsedUp);  // the recovery prompt took "-"
  ASSERT_FALSE(seen.ended.empty());
  for (std::size_t i = 0; i < seen.ended.size(); ++i) {
    EXPECT_EQ(seen.ended[i].first, static_cast<std::int64_t>(i + 1));
  }
  const std::int64_t last = seen.ended.back().first;
  EXPECT_EQ(outcome.frames, last);
  EXPECT_EQ(seen.ended.back().second, 0);
  EXPECT_EQ(seen.drawn.back(), last - 1) << "the failed frame was drawn";
}

TEST(ProgramRun, ReportsHowTheRunEnded) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::optional<std::int64_t> frameLimit;
    program::RunEnd end;
    std::int64_t frames;
  } const cases[] = {
      {"E in the third frame", {"", "", "E"}, {}, program::RunEnd::Ended, 3},
      {"keys used up at the fourth poll", {"", "", ""}, {}, program::RunEnd::KeysUsedUp, 4},
      {"frame limit", {}, 5, program::RunEnd::FrameLimit, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedBackend backend(c.keys);
    if (c.frameLimit) backend.KeepPollingAfterKeys();
    Observed seen;
    const program::RunOutcome outcome = RunObserved(backend, seen, c.frameLimit);
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.frames, c.frames);
    EXPECT_FALSE(outcome.closeError);
  }
}

TEST(ProgramRunDeathTest, LeavesNoBackendInstalled) {
  ScriptedBackend backend({"E"});
  Observed seen;
  RunObserved(backend, seen);
  EXPECT_DEATH(platform::CurrentBackend(), "");
}

}  // namespace
