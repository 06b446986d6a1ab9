// The command keys of the step loop, run through the whole program on scripted keys.
#include "program/command_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/errors.h"
#include "setup/state.h"
#include "simulation/state.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Concat;
using testing_support::Extended;
using testing_support::Key;
using testing_support::Repeat;
using testing_support::RunProgramWithKeys;

// Keys to feed to the program and the state they must leave. An empty string is a poll that finds
// no key.
struct CommandCase {
  const char* name;
  std::vector<std::string> keys;
  float delayFactor;
  // The idle count of the last frame, 400 times the delay factor: a factor of 9 gives 3600.
  std::int64_t lastIdle;
  float stepSize;
};

class CommandTable : public ::testing::TestWithParam<CommandCase> {};

// Exact comparison of the step size is sound because doubling and halving only change the exponent
// of a normal single: 0.02f doubled twice is exactly 0.08f.
TEST_P(CommandTable, LeavesDelayAndStepAsExpected) {
  const CommandCase& c = GetParam();
  // One more poll without a key, so that the last key's frame has idled.
  const auto result = RunProgramWithKeys(Concat({c.keys, {""}}));
  // The run stops because the keys are used up, not because the program ended.
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(simulation::state.delayFactor, c.delayFactor);
  // Calling back() on an empty list is undefined, so the test stops here if no frame idled.
  ASSERT_FALSE(result.idles.empty());
  EXPECT_EQ(result.idles.back(), c.lastIdle);
  EXPECT_EQ(simulation::state.parameters.stepSize, c.stepSize);
}

// Each "-" adds 3 to the delay factor and "+" takes 3 away, but not below zero. The step starts at
// 0.02, about 1.28 times 2^-6: 143 halvings bring it to the smallest single, 2^-149, and the 144th
// rounds to zero. From there doubling has no effect.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandTable,
    ::testing::Values(
        CommandCase{"NoKey", {"", ""}, 0, 0, 0.02f},
        CommandCase{"PlusAtZeroStaysZero", {"+"}, 0, 0, 0.02f},
        CommandCase{"MinusThreeTimes", {"-", "-", "-"}, 9, 3600, 0.02f},
        CommandCase{"MinusThenPlus", {"-", "-", "+"}, 3, 1200, 0.02f},
        CommandCase{"ResetSpeed", {"-", "-", "R"}, 0, 0, 0.02f},
        CommandCase{"LowerCaseReset", {"-", "r"}, 0, 0, 0.02f},
        CommandCase{"DoubleTwice", {"2", "2"}, 0, 0, 0.08f},
        CommandCase{"HalveOnce", {"5"}, 0, 0, 0.01f},
        CommandCase{"AtAndAmpersandAndEquals", {"-", "@", "&", "="}, 3, 1200, 0.02f},
        CommandCase{"ExtendedKeysMatchNothing", {"-", Extended(35), Extended(72)}, 3, 1200, 0.02f},
        CommandCase{"HalvedToNothing", Repeat("5", 144), 0, 0, 0.0f},
        CommandCase{"ZeroStepCannotGrow", Concat({Repeat("5", 144), {"2", "2"}}), 0, 0, 0.0f}),
    testing_support::CaseName());

TEST(CommandKeys, StepChangeShowsTheNewSizeAndRestartsTheCount) {
  RunProgramWithKeys({"", "", "2", "2", ""});
  // Reset by the second "2"; then the frame that polled "" and the one whose poll stopped.
  EXPECT_EQ(simulation::state.stepCount, 2);
  // The number is printed with a blank for its sign and no zero before the point. The blanks after
  // it must wipe out what a longer number left there.
  EXPECT_EQ(testing_support::ScreenRow(1).substr(66, 13), " .08         ");
  EXPECT_EQ(testing_support::ScreenRow(1).substr(44, 22), "integration stepsize =");
}

TEST(CommandKeys, HalvingPastTheSmallestSingleReachesZeroWithoutError) {
  const auto result = RunProgramWithKeys(Concat({Repeat("5", 144), {""}}));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(simulation::state.parameters.stepSize, 0.0f);
  EXPECT_EQ(testing_support::ScreenRow(1).substr(66, 4), " 0  ");
  // The pendulums stand still: a zero step changes nothing.
  const simulation::PendulumState before = simulation::state.trajectoryA;
  // Both runs take the same steps up to the 144th halving. This one then goes on for two more
  // polls with a zero step, so any difference in the pendulum would come from those frames.
  RunProgramWithKeys(Concat({Repeat("5", 144), {"", "", ""}}));
  EXPECT_EQ(simulation::state.trajectoryA.theta1, before.theta1);
  EXPECT_EQ(simulation::state.trajectoryA.omega1, before.omega1);
}

TEST(CommandKeys, EndsAtOnce) {
  const auto result = RunProgramWithKeys({"", "", "e"});
  EXPECT_TRUE(result.ended);
  // The third key is polled in the third frame, and that frame's step is already counted when "e"
  // ends the run.
  EXPECT_EQ(result.frames, 3);
  EXPECT_EQ(simulation::state.stepCount, 3);
}

// 0.02 is about 1.28 times 2^-6, so 133 doublings give 1.28 times 2^127, still below the largest
// single of nearly 2^128. The 134th goes past it, and the error must come from the key itself, not
// from a later step.
TEST(CommandKeys, DoublingBeyondTheSingleRangeOverflowsAtTheKey) {
  // The handler is called directly here, without a program run, so the state left by earlier tests
  // has to be cleared first.
  testing_support::ResetEverything();
  simulation::state.parameters.stepSize = 0.02f;
  for (int press = 1; press <= 133; ++press) {
    ASSERT_NO_THROW(program::HandleCommandKey("2")) << "press " << press;
  }
  try {
    program::HandleCommandKey("2");
    FAIL() << "no overflow";
  } catch (const platform::RuntimeError& error) {
    EXPECT_EQ(error.code, platform::kOverflow);
  }
}

TEST(CommandKeys, IdleLimitBeyondThirtyTwoBitsOverflows) {
  testing_support::ResetEverything();
  testing_support::ScriptedBackend backend({});
  platform::InstallBackend(&backend);
  // 5368710 x 400 = 2147484000, just above the largest 32-bit integer, 2147483647. Whole numbers
  // of this size are exact in a single, so the product is not blurred by rounding.
  simulation::state.delayFactor = 5368710;  // times 400 is past 2^31
  try {
    program::IdleDelay();
    FAIL() << "no overflow";
  } catch (const platform::RuntimeError& error) {
    EXPECT_EQ(error.code, platform::kOverflow);
  }
  // One "+" press lower than the factor that overflowed.
  simulation::state.delayFactor = 5368707;  // 2147482800 iterations still fit
  EXPECT_EQ(program::IdleDelay(), 2147482800);
}

TEST(CommandKeys, PauseShowsTheCountAndIgnoresTheKeyThatEndsIt) {
  // The script runs out while the pause waits for a key, which leaves the pause line on the screen
  // to be read. The fourth frame polled "p", hence 4 integrations.
  const auto result = RunProgramWithKeys({"", "", "", "p"});
  EXPECT_FALSE(result.ended);
  // Stopped inside the pause: its line stands on the bottom row.
  EXPECT_EQ(testing_support::ScreenRow(30).substr(12, 53),
            "--  4 integrations  --  Press any key to continue  --");
  const auto resumed = RunProgramWithKeys({"", "", "", "p", "e", ""});
  EXPECT_FALSE(resumed.ended);  // "e" only ended the pause
  // Compares 58 columns where the pause line took 53, so leftovers of that line would show.
  EXPECT_EQ(testing_support::ScreenRow(30).substr(12, 58),
            "           --  Press 'H' for Help Menu  --                ");
  // Four frames before the pause, then the one that polled "" and the one whose poll found the
  // script used up. The key that ended the pause counts no step.
  EXPECT_EQ(simulation::state.stepCount, 6);
}

TEST(CommandKeys, StepCountWrapsLikeAThirtyTwoBitInteger) {
  testing_support::RunOptions options;
  options.onFrame = [](int frame) {
    if (frame == 1) simulation::state.stepCount = std::numeric_limits<std::int32_t>::max();
  };
  RunProgramWithKeys({""}, options);
  // Just one step is counted after the hook sets the largest value, and it must wrap to the
  // smallest instead of raising an overflow as the step size does.
  EXPECT_EQ(simulation::state.stepCount, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
