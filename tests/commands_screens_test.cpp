// The parameter screen, the energy test, the recovery from run-time errors and the help page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/help_screen.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/number_format.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "program/energy_check.h"
#include "program/overflow_handler.h"
#include "setup/state.h"
#include "simulation/model.h"
#include "simulation/state.h"
#include "support/program_run.h"
#include "support/program_texts.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Adapter;
using testing_support::Concat;
using testing_support::kEnter;
using testing_support::Repeat;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;
using testing_support::ScreenRow;
using testing_support::Trimmed;
using testing_support::Typed;

// Eight copies of code B0 are what an input field shows while nothing has been typed. A row that
// ends in them therefore shows that its question is open and still unanswered.
const std::string kFieldMarkers = "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0";

// Exact comparison without tolerance, so two runs match only if they took the same steps with the
// same rounding. Being ==, it treats zeros of either sign as equal and a NaN as unequal even to
// itself.
bool SameBits(const simulation::PendulumState& a, const simulation::PendulumState& b) {
  return a.theta1 == b.theta1 && a.theta2 == b.theta2 && a.omega1 == b.omega1 &&
         a.omega2 == b.omega2 && a.startOmega1 == b.startOmega1;
}

// ---- Parameter screen ----

TEST(ParameterScreen, LabelsAndFirstQuestionOnTheThirtyRowScreen) {
  // The empty string is a poll that finds no key, so one frame passes before "n" opens the
  // parameter screen. The script then ends, the run stops in the first field, and its screen stays
  // readable.
  RunProgramWithKeys({"", "n"});
  // The labels stand beside the sketch, whose rod runs down column 41.
  EXPECT_EQ(ScreenRow(4).substr(37, 6), "origin");
  // Rows count from 1 but substr counts from 0. Offset 31 is column 32, so the eight letters end
  // in column 39, clear of the rod.
  EXPECT_EQ(ScreenRow(7).substr(31, 8), "length 1");
  EXPECT_EQ(ScreenRow(10).substr(32, 6), "mass 1");
  EXPECT_EQ(ScreenRow(13).substr(31, 8), "length 2");
  EXPECT_EQ(ScreenRow(18).substr(32, 6), "mass 2");
  EXPECT_EQ(Trimmed(ScreenRow(22)), "Press <ENTER> for length 2 to be 2 times length 1.");
  EXPECT_EQ(Trimmed(ScreenRow(23)), "Ratio of length 2 to length 1 = " + kFieldMarkers);
}

// The first run supplies the reference state. The second run disturbs the motion and the speed,
// opens the parameter screen, takes all five defaults with Enter and must arrive at the same
// state.
TEST(ParameterScreen, EnterFiveTimesKeepsEverythingAndRestartsFromRest) {
  // Two frames: the one that polled "" and the one whose poll found the keys used up.
  const auto fresh = RunProgramWithKeys({""});
  // Taken as copies, because the next run overwrites the global state.
  const simulation::PendulumState firstStepA = simulation::state.trajectoryA;
  const simulation::PendulumState firstStepB = simulation::state.trajectoryB;
  // ASSERT, since the comparison below means nothing if the reference run made another number of
  // steps.
  ASSERT_EQ(fresh.frames, 2);

  // The last "" gives the restarted simulation one polled frame, and a second frame runs before
  // the empty script is noticed. That makes the same two steps as in the reference run.
  const auto result = RunProgramWithKeys(Concat({{"", "", "-", "n"}, Repeat(kEnter, 5), {""}}));
  EXPECT_FALSE(result.ended);
  const simulation::SimParameters& p = simulation::state.parameters;
  // The f suffix matters for values such as 0.02: a float compared with the double 0.02 would
  // differ.
  EXPECT_EQ(p.length2, 2.0f);
  EXPECT_EQ(p.mass2, 0.5f);
  EXPECT_EQ(p.stepSize, 0.02f);
  EXPECT_EQ(simulation::state.delayFactor, 0);
  EXPECT_EQ(simulation::state.stepCount, 2);
  EXPECT_TRUE(SameBits(simulation::state.trajectoryA, firstStepA));
  EXPECT_TRUE(SameBits(simulation::state.trajectoryB, firstStepB));
}

TEST(ParameterScreen, ALengthRatioOfOneGivesItsOwnWindowAndTrajectory) {
  // Typed includes the Enter that closes the field, so "1" answers the length question and four
  // Enters answer the other four.
  RunProgramWithKeys(Concat({{"", "n"}, Typed("1"), Repeat(kEnter, 4), {""}}));
  EXPECT_EQ(simulation::state.parameters.length2, 1.0f);
  EXPECT_EQ(simulation::state.windowRadius, 2.6f);
  // One fortieth of the window radius, here 0.065, worked out in single precision like the stored
  // value.
  EXPECT_EQ(simulation::state.bobRadius, 2.6f / 40);
  const simulation::PendulumState afterOneFrame = simulation::state.trajectoryA;

  // A second pendulum is stepped by hand from the starting rate of 7. The run's own result was
  // copied above, so these calls cannot disturb it.
  simulation::PendulumState model;
  model.omega1 = 7;
  model.startOmega1 = 7;
  // This has to come after the run and before the steps: it takes no arguments and works from the
  // parameters the run left in the global state, including the length ratio of 1.
  simulation::ComputeCoefficients();
  simulation::IntegrateStep(model);
  simulation::IntegrateStep(model);  // the frame after the restart and the one that stopped
  EXPECT_TRUE(SameBits(afterOneFrame, model));
}

// One line of answers for the test below. The name becomes part of the test's name, and question
// is 1 for the length ratio or 2 for the mass ratio.
struct AnswerCase {
  const char* name;
  std::vector<std::string> answers;  // typed at question 1 or 2 until accepted
  int question;
  bool accepted;
};

class ParameterAnswers : public ::testing::TestWithParam<AnswerCase> {};

// No key follows the last answer, so the run stops in whichever field is open next. That field's
// prompt tells whether the answer was taken.
TEST_P(ParameterAnswers, AreTakenOrAskedAgain) {
  const AnswerCase& c = GetParam();
  std::vector<std::string> keys = {"", "n"};
  // Accepts the defaults of the questions before the one under test: no Enter for question 1, one
  // for question 2.
  for (int q = 1; q < c.question; ++q) keys.push_back(kEnter);
  for (const std::string& answer : c.answers) keys = Concat({keys, Typed(answer)});
  RunProgramWithKeys(keys);
  // The run stops in the next field: the same question again, or the next one.
  const int promptRow = platform::CursorRow();
  const std::string row = Trimmed(ScreenRow(promptRow));
  const char* samePrompt =
      c.question == 1 ? "Ratio of length 2 to length 1 = " : "Ratio of mass 2 to mass 1 = ";
  // An accepted answer only has to move on to a different prompt. A refused one must bring back
  // the same prompt with an emptied field, so the whole row is compared.
  if (c.accepted) {
    EXPECT_EQ(row.find(samePrompt), std::string::npos) << row;
  } else {
    EXPECT_EQ(row, samePrompt + kFieldMarkers);
  }
}

// Half is accepted in three spellings, while a mass ratio of 1 is refused. In the last case the 0
// is refused first, then eight digits fill the whole field and are taken.
INSTANTIATE_TEST_SUITE_P(Answers, ParameterAnswers,
                         ::testing::Values(AnswerCase{"MassHalf", {"0.5"}, 2, true},
                                           AnswerCase{"MassPointFive", {".5"}, 2, true},
                                           AnswerCase{"MassHalfTwoDecimals", {"0.50"}, 2, true},
                                           AnswerCase{"MassOne", {"1"}, 2, false},
                                           AnswerCase{"LengthZero", {"0"}, 1, false},
                                           AnswerCase{"LengthNegative", {"-2"}, 1, false},
                                           AnswerCase{
                                               "LengthZeroThenHuge", {"0", "99999999"}, 1, true}),
                         testing_support::CaseName());

// The step size is the fifth question, hence the four Enters. The first run ends on the question
// after two refusals; the second shows that a valid answer still works after a refused one.
TEST(ParameterScreen, StepSizesOfZeroOrBelowAreAskedAgain) {
  RunProgramWithKeys(Concat({{"", "n"}, Repeat(kEnter, 4), Typed("0"), Typed("-.1")}));
  EXPECT_EQ(Trimmed(ScreenRow(platform::CursorRow())), "Integration step size = " + kFieldMarkers);
  RunProgramWithKeys(Concat({{"", "n"}, Repeat(kEnter, 4), Typed("0"), Typed(".01"), {""}}));
  EXPECT_EQ(simulation::state.parameters.stepSize, 0.01f);
  EXPECT_EQ(simulation::state.stepCount, 2);
}

// ---- Energy test ----

// The energies written out independently: each product left to right in long double.
float PercentChange(const simulation::PendulumState& s, float startEnergy) {
  // These are the default parameters, so the function only suits runs that keep them. g is the
  // single value nearest 9.8 and not the long double one, which would shift the last digits.
  const long double m1 = 1, m2 = 0.5L, l1 = 1, l2 = 2, g = 9.8f;
  // Rounds to single and widens again, which imitates storing each partial sum in a float. Without
  // it the extra digits would carry through and could change the printed percentage.
  auto single = [](long double v) { return static_cast<long double>(static_cast<float>(v)); };
  // With omega1 = 7 and omega2 = 0 this gives 24.5, and the next line adds 12.25. The total of
  // 36.75 is the start energy used in the table further down.
  long double k = single(0.5L * m1 * l1 * l1 * s.omega1 * s.omega1);
  k = single(0.5L * m2 * l1 * l1 * s.omega1 * s.omega1 + k);
  k = single(0.5L * m2 * l2 * l2 * s.omega2 * s.omega2 + k);
  // The difference of the angles is formed in long double and only then narrowed for the cosine.
  k = single(std::cos(static_cast<double>(static_cast<long double>(s.theta1) - s.theta2)) * m2 *
                 l1 * l2 * s.omega1 * s.omega2 +
             k);
  const long double c1 = std::cos(static_cast<double>(s.theta1));
  const long double c2 = std::cos(static_cast<double>(s.theta2));
  long double p = single(((1 - c1) * l1 + l2) * m1 * g);
  p = single(((1 - c1) * l1 + (1 - c2) * l2) * m2 * g + p);
  // The potential energy of the pendulum hanging straight down, 19.6 with these values. Taking it
  // off makes the hanging position count as zero.
  const long double rest = single(m1 * g * l2);
  // The order of the subtractions affects the rounding, so keep it. For k = 27 and a start of
  // 36.75 the result is -9.75 * 100 / 36.75, about -26.53. The start energy must not be zero.
  return static_cast<float>((((p - startEnergy) - rest) + k) * 100 / startEnergy);
}

// Each frame integrates once before it polls, so 300 empty polls and the "t" make 301
// integrations. The script ends while the test waits for a key, which leaves its lines on the
// screen.
TEST(EnergyTest, AfterAFewHundredFramesMatchesTheModelsOwnEnergies) {
  RunProgramWithKeys(Concat({Repeat("", 300), {"t"}}));
  const simulation::SimulationState& s = simulation::state;
  // The 25 characters are 3 for the label, 7 for the number and 15 for the words after it.
  EXPECT_EQ(ScreenRow(3).substr(0, 25),
            "1: " + platform::FormatUsing(PercentChange(s.trajectoryA, s.startEnergyA)) +
                "% energy change");
  EXPECT_EQ(ScreenRow(4).substr(0, 25),
            "2: " + platform::FormatUsing(PercentChange(s.trajectoryB, s.startEnergyB)) +
                "% energy change");
  EXPECT_EQ(Trimmed(ScreenRow(30)),
            std::string(12, ' ') + "--  301 integrations  --  Press any key to continue  --");
}

// Rate and start energy are set directly into trajectory A, so each kind of output can be reached
// without a long run. The field holds the number as printed, blanks included.
struct EnergyCase {
  const char* name;
  float omega1;
  float startEnergy;
  std::string field;
};

class EnergyField : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(EnergyField, PrintsThePercentage) {
  const EnergyCase& c = GetParam();
  RunProgramWithKeys({""});  // a running screen and the default parameters
  testing_support::ScriptedBackend backend({" "});
  // The backend is installed by address, so it has to outlive the call to TestEnergy that polls
  // it.
  platform::InstallBackend(&backend);
  simulation::SimulationState& s = simulation::state;
  s.trajectoryA = simulation::PendulumState{0, 0, c.omega1, 7, 0};
  s.startEnergyA = c.startEnergy;
  program::TestEnergy();
  // The key wiped the lines again; the printed field is checked through a second test run
  // that stops in the wait.
  testing_support::ScriptedBackend stopping({});
  platform::InstallBackend(&stopping);
  // With no keys to give, the wait for a key throws StopRun before the lines are wiped, so the row
  // can be read.
  EXPECT_THROW(program::TestEnergy(), platform::StopRun);
  const std::string expected = "1: " + c.field + "% energy change";
  // The length comes from the expected text, because the field is 7 characters wide in most cases
  // but 10 when the number does not fit.
  EXPECT_EQ(ScreenRow(3).substr(0, expected.size()), expected);
}

// At rate 6 the energy is 18 + 9 = 27 against 36.75, a loss of 26.53 percent. At 700 it is 367500,
// a gain of 999900 percent, which outgrows the field and is marked with a leading %. A start
// energy of zero prints n/a.
INSTANTIATE_TEST_SUITE_P(Values, EnergyField,
                         ::testing::Values(EnergyCase{"AtRest", 7, 36.75f, "   0.00"},
                                           EnergyCase{"Lost", 6, 36.75f, " -26.53"},
                                           EnergyCase{"TooLargeForThePicture", 700, 36.75f,
                                                      "%999900.00"},
                                           EnergyCase{"NoStartEnergy", 0, 0, "    n/a"}),
                         testing_support::CaseName());

// The run stops inside the test's wait with its lines showing. A direct second call then gets its
// key, and must blank both rows, bring back the help line and leave the motion as it was.
TEST(EnergyTest, TheKeyRemovesTheLinesAndChangesNothing) {
  RunProgramWithKeys({"", "t"});
  const simulation::SimulationState before = simulation::state;
  testing_support::ScriptedBackend backend({"x"});
  platform::InstallBackend(&backend);
  program::TestEnergy();
  EXPECT_EQ(ScreenRow(3).substr(0, 53), std::string(53, ' '));
  EXPECT_EQ(ScreenRow(4).substr(0, 53), std::string(53, ' '));
  EXPECT_EQ(Trimmed(ScreenRow(30)), std::string(23, ' ') + "--  Press 'H' for Help Menu  --");
  EXPECT_TRUE(SameBits(simulation::state.trajectoryA, before.trajectoryA));
  EXPECT_EQ(simulation::state.stepCount, before.stepCount);
}

// ---- Error recovery ----

TEST(Recovery, ANonOverflowErrorShowsItsNumber) {
  RunProgramWithKeys({""});
  testing_support::ScriptedBackend backend({"e"});
  platform::InstallBackend(&backend);
  // The handler is called directly with a number that is not the overflow. It draws its lines,
  // waits for a key and, on "e", leaves by throwing the signal that ends the program.
  EXPECT_THROW(platform::HandleAtBoundary(platform::HandlerSlot::Program, 11),
               platform::EndProgramSignal);
  EXPECT_EQ(Trimmed(ScreenRow(3)).substr(0, 55),
            "Unrecoverable error = 11   --  Select different values.");
  EXPECT_EQ(Trimmed(ScreenRow(30)),
            std::string(12, ' ') + "--  Press 'E' to END  --  any other key to restart  --");
}

// Six doublings leave a step (1.28) whose second frame grows the rates past the single range.
std::vector<std::string> BlowUp() {
  // The doublings go 0.02, 0.04, 0.08, 0.16, 0.32, 0.64, 1.28, which holds only from the default
  // step. The empty polls let frames pass at that size; one more "2" in their place would lead to
  // a different error.
  return Concat({Repeat("2", 6), {"", ""}});
}

TEST(Recovery, DoublingUntilTheRunBlowsUpShowsTheOverflowLineOverTheFrozenScreen) {
  const auto result = RunProgramWithKeys(BlowUp());
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(ScreenRow(3).substr(0, 46), "--  Overflow !!!  --  Select different values.");
  EXPECT_EQ(Trimmed(ScreenRow(30)),
            std::string(12, ' ') + "--  Press 'E' to END  --  any other key to restart  --");
  // The title of the main screen is still there, so the message was written over the picture
  // without clearing it.
  EXPECT_EQ(ScreenRow(1).substr(0, 15), "double pendulum");
}

TEST(Recovery, EEndsInEitherCase) {
  EXPECT_TRUE(RunProgramWithKeys(Concat({BlowUp(), {"e"}})).ended);
  EXPECT_TRUE(RunProgramWithKeys(Concat({BlowUp(), {"E"}})).ended);
}

TEST(Recovery, AnyOtherKeyLeadsThroughTheParameterScreenToARestart) {
  // The "-" and the doublings leave both speed and step size altered. The extended key is neither
  // form of E, so the parameter screen opens. The step is typed out there, so the expected 0.02
  // does not depend on what Enter would keep.
  const auto result = RunProgramWithKeys(Concat(
      {{"-"}, BlowUp(), {testing_support::Extended(59)}, Repeat(kEnter, 4), Typed(".02"), {""}}));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(simulation::state.parameters.stepSize, 0.02f);
  EXPECT_EQ(simulation::state.delayFactor, 0);
  EXPECT_EQ(simulation::state.stepCount, 2);
  EXPECT_EQ(ScreenRow(1).substr(0, 15), "double pendulum");
  EXPECT_EQ(ScreenRow(1).substr(66, 5), " .02 ");
}

TEST(Recovery, ASineBeyondTwoToTheThirtyFirstIsShownWithItsNumber) {
  // Seven doublings in a row: a stage input angle passes 2^31 before any rate overflows.
  RunProgramWithKeys(Repeat("2", 7));
  // One character shorter than the 55 checked for error 11, because this number has a single
  // digit.
  EXPECT_EQ(ScreenRow(3).substr(0, 54), "Unrecoverable error = 5   --  Select different values.");
}

// ---- Help page ----

const char* const kHelpAtFullSpeed[] = {
    "Ondrevi2   Copyright (c) 1990 Quarrybrook Science Software, Fenwick",
    "You may copy this program and share it freely, but only intact and unaltered.",
    "",
    "C  --  clear the screen",
    "E  --  exit from the simulation",
    "H  --  display this menu",
    "N  --  enter new parameters       (some fixed on demo)",
    "P  --  pause until keystroke",
    "T  --  test for energy conservation",
    "-  --  slow down the simulation",
    "2  --  double the stepsize",
    "5  --  halve the stepsize",
    "@  --  graphics screen dump to dot-matrix printer  (disabled on demo)",
    "&  --  graphics screen dump to laser printer       (disabled on demo)",
    "   --  Press any key to continue  --",
    "",
    "VORTELIA includes 15 demonstrations of the principal features",
    "of deterministic chaos in simple and complex systems. Supports Hercules,",
    "CGA, EGA, and VGA graphics. Math coprocessors (optional) are supported.",
    "",
    "To order, call Quarrybrook Science Software at (208) 555-0147.",
    "Write to 14 Ferrule Lane, Fenwick, ID 83999 for a free brochure. (Avail. 10/90)",
};

// When slowed is set, "-" is pressed before "h", and the page then offers two more commands.
struct HelpCase {
  const char* name;
  Adapter adapter;
  bool slowed;
};

class HelpPage : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpPage, ReadsLineByLine) {
  const HelpCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  // A ready video.dat, with code 1 or 3 to suit the adapter, keeps the set-up dialogs out of the
  // run.
  options.videoDat = c.adapter == Adapter::Cga ? "1,2.7" : "3,2.7";
  RunProgramWithKeys(c.slowed ? std::vector<std::string>{"-", "h"} : std::vector<std::string>{"h"},
                     options);
  std::vector<std::string> expected(std::begin(kHelpAtFullSpeed), std::end(kHelpAtFullSpeed));
  // The order of the inserts matters. The R line goes in at index 8, between P and T, which moves
  // "-" to index 10, so the + line lands just before it.
  if (c.slowed) {
    expected.insert(expected.begin() + 8, "R  --  reset the display to its initial speed");
    expected.insert(expected.begin() + 10, "+  --  speed up the simulation");
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Trimmed(ScreenRow(static_cast<int>(i) + 1)), expected[i]) << "row " << i + 1;
  }
  // The rows below the page must be blank, or remains of the main screen would go unnoticed. At
  // full speed on thirty rows these are rows 23 to 30.
  for (int row = static_cast<int>(expected.size()) + 1; row <= platform::screen.textRows; ++row) {
    EXPECT_EQ(Trimmed(ScreenRow(row)), "") << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpPage,
                         ::testing::Values(HelpCase{"VgaFullSpeed", Adapter::Vga, false},
                                           HelpCase{"VgaSlowed", Adapter::Vga, true},
                                           HelpCase{"CgaFullSpeed", Adapter::Cga, false},
                                           HelpCase{"CgaSlowed", Adapter::Cga, true}),
                         testing_support::CaseName());

// Some rows change colour partway. Columns 36 and 53 lie one letter inside the bracketed remarks
// of rows 7 and 14, and column 10 of row 17 is the first letter after the blank that follows the
// name.
TEST(HelpPage, ColoursOnTheSixteenColourScreen) {
  RunProgramWithKeys({"h"});
  using testing_support::CellInk;
  EXPECT_EQ(CellInk(1, 1), 15);    // credit line in the colour in force
  EXPECT_EQ(CellInk(2, 1), 2);     // the line on copying
  EXPECT_EQ(CellInk(4, 1), 15);    // the commands
  EXPECT_EQ(CellInk(7, 1), 15);    // "N  --" ...
  EXPECT_EQ(CellInk(7, 36), 2);    // ... "(some fixed on demo)"
  EXPECT_EQ(CellInk(14, 1), 15);   // "&  --"
  EXPECT_EQ(CellInk(14, 53), 2);   // "(disabled on demo)"
  EXPECT_EQ(CellInk(17, 1), 10);   // "VORTELIA"
  EXPECT_EQ(CellInk(17, 10), 2);   // " includes ..."
  EXPECT_EQ(CellInk(22, 1), 2);    // the address
  EXPECT_EQ(CellInk(22, 67), 15);  // "(Avail. 10/90)"
  // After the page the colour in force must be 15 again, though the last lines switched to others.
  EXPECT_EQ(platform::screen.textColour, 15);
}

// This checks the readable text that CreditText returns, which the first row of the help page
// shows after the program's name.
TEST(HelpPage, TheCreditTextIsStoredOneCodeHigher) {
  EXPECT_EQ(display::CreditText(), "Copyright (c) 1990 Quarrybrook Science Software, Fenwick");
  EXPECT_EQ(display::CreditText().size(), 56u);
}

// The "e" would end the program on the main screen. Here it only closes the help page, and the ""
// after it gives the redrawn simulation a frame.
TEST(HelpPage, AnyKeyRedrawsTheMainScreenAndIsNotACommand) {
  const auto result = RunProgramWithKeys({"h", "e", ""});
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(ScreenRow(1).substr(0, 15), "double pendulum");
  EXPECT_EQ(ScreenRow(3).substr(68, 10), "Separation");
}

}  // namespace
