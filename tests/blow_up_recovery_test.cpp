// Runs driven until they blow up, by every way the keys allow: each ends in the recovery
// prompt, never in a crash, a hang or a fatal stop; runs that do not blow up go on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "simulation/state.h"
#include "support/program_run.h"
#include "support/program_texts.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Adapter;
using testing_support::Concat;
using testing_support::kCgaVideoDat;
using testing_support::kEgaVideoDat;
using testing_support::kEnter;
using testing_support::kHerculesVideoDat;
using testing_support::kOverflowMessage;
using testing_support::kRecoveryPrompt;
using testing_support::kVgaVideoDat;
using testing_support::Repeat;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;
using testing_support::ScreenRow;
using testing_support::Trimmed;
using testing_support::Typed;

const std::string kSineOutOfRange = "Unrecoverable error = 5   --  Select different values.";

// "N" in the first frame, then the parameter screen's five answers ("" takes the default).
std::vector<std::string> NewParameters(const std::string& lengthRatio,
                                       const std::string& stepSize) {
  std::vector<std::string> keys = {"", "n"};
  keys = Concat({keys, lengthRatio.empty() ? std::vector<std::string>{kEnter} : Typed(lengthRatio),
                 Repeat(kEnter, 3),
                 stepSize.empty() ? std::vector<std::string>{kEnter} : Typed(stepSize)});
  return keys;
}

struct BlowUpCase {
  const char* name;
  Adapter adapter;
  std::string videoDat;
  std::vector<std::string> setUp;  // keys before the doublings
  int mostDoublings;               // the run must have blown up by then
};

void PrintTo(const BlowUpCase& c, std::ostream* out) {
  *out << c.name;
}

class BlowUp : public ::testing::TestWithParam<BlowUpCase> {};

// One "2" a frame, n times, then the run goes on by itself for a while: the smallest n after
// which it blows up must show the recovery prompt; every smaller n must run on to the limit.
TEST_P(BlowUp, EndsInTheRecoveryPrompt) {
  const BlowUpCase& c = GetParam();
  constexpr int kRunOn = 300;
  for (int doublings = 0; doublings <= c.mostDoublings; ++doublings) {
    SCOPED_TRACE("doublings: " + std::to_string(doublings));
    RunOptions options;
    options.adapter = c.adapter;
    options.videoDat = c.videoDat;
    const std::vector<std::string> keys = Concat({c.setUp, Repeat("2", doublings)});
    options.frames = static_cast<int>(keys.size()) + kRunOn;
    const auto result = RunProgramWithKeys(keys, options);
    ASSERT_FALSE(result.ended);
    const std::string bottom = Trimmed(ScreenRow(platform::screen.textRows));
    if (result.frames == options.frames) {
      ASSERT_NE(bottom, kRecoveryPrompt);
      continue;
    }
    // Stopped in a wait for a key before the limit: it must be the recovery prompt.
    EXPECT_EQ(bottom, kRecoveryPrompt);
    const std::string row3 = ScreenRow(3);
    EXPECT_TRUE(row3.starts_with(kOverflowMessage) || row3.starts_with(kSineOutOfRange)) << row3;
    // And the prompt takes its keys: E ends the program.
    EXPECT_TRUE(RunProgramWithKeys(Concat({keys, {"E"}}), options).ended);
    return;
  }
  FAIL() << "no blow-up within " << c.mostDoublings << " doublings";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BlowUp,
    ::testing::Values(
        BlowUpCase{"DoublingOnVga", Adapter::Vga, kVgaVideoDat, {}, 12},
        BlowUpCase{"DoublingOnEga", Adapter::Ega, kEgaVideoDat, {}, 12},
        BlowUpCase{"DoublingOnCga", Adapter::Cga, kCgaVideoDat, {}, 12},
        BlowUpCase{"DoublingOnHercules", Adapter::Hercules, kHerculesVideoDat, {}, 12},
        BlowUpCase{"HugeLengthRatio", Adapter::Vga, kVgaVideoDat, NewParameters("99999999", ""),
                   20},
        BlowUpCase{"HugeStep", Adapter::Vga, kVgaVideoDat, NewParameters("", "99999999"), 0},
        BlowUpCase{"TinyStepDoubled", Adapter::Vga, kVgaVideoDat, NewParameters("", ".0000001"),
                   30}),
    testing_support::CaseName());

// A huge length ratio or a tiny step on its own is a run like any other: it goes on.
TEST(NoBlowUp, HugeRatiosAndTinyStepsRunOn) {
  struct {
    const char* what;
    std::vector<std::string> keys;
    float stepSize;
  } const cases[] = {
      {"huge length ratio", NewParameters("99999999", ""), 0.02f},
      {"tiny step", NewParameters("", ".0000001"), 1e-7f},
      {"step halved to nothing", Concat({{""}, Repeat("5", 200)}), 0.0f},
  };
  constexpr int kFrames = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.frames = kFrames;
    const auto result = RunProgramWithKeys(c.keys, options);
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(result.frames, kFrames);
    EXPECT_EQ(simulation::state.parameters.stepSize, c.stepSize);
    EXPECT_NE(Trimmed(ScreenRow(platform::screen.textRows)), kRecoveryPrompt);
  }
}

}  // namespace
