// What the program says it shows and asks (platform::ScreenShown, platform::AskedQuestion), as a
// host reads it at a poll: the page's keypad and hints follow it instead of the screen's words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/shown_screen.h"
#include "support/program_run.h"
#include "support/program_texts.h"

namespace {

using platform::Adapter;
using platform::KeyQuestion;
using platform::ShownScreen;
using testing_support::CaseName;
using testing_support::Concat;
using testing_support::kEnter;
using testing_support::Key;
using testing_support::kVgaVideoDat;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;

// One scripted run and the pair of answers expected at its end. The pair is needed because neither
// half settles the state alone: "Main" and "Pause" both expect kMain and differ only in the
// question.
struct StateCase {
  // Becomes part of the test's name through CaseName, so it must be unique in the list and hold
  // only letters, digits and underscores.
  const char* name;
  bool firstRun;  // no video.dat: the first-run questions
  std::vector<std::string> keys;
  ShownScreen screen;  // at the poll after the keys
  KeyQuestion question;
  // Last and defaulted so that a row may leave it out; only the Hercules rows set it.
  Adapter adapter = Adapter::Vga;  // what the first run's probe finds
};

class ProgramStateAtPoll : public ::testing::TestWithParam<StateCase> {};

// Plays the row's keys through a whole run and compares what the last poll saw, since each poll
// overwrites the answers of the one before.
TEST_P(ProgramStateAtPoll, SaysWhatIsShownAndAsked) {
  const StateCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  // The optional is spelled out because the two branches need a common type.
  options.videoDat = c.firstRun ? std::nullopt : std::optional<std::string>(kVgaVideoDat);
  // No row expects kStart, so a run that never polled fails on the screen, even where the expected
  // question is kNone.
  ShownScreen screen = ShownScreen::kStart;
  KeyQuestion question = KeyQuestion::kNone;
  // Captures the locals by reference, so they must outlive the run below.
  options.onPoll = [&] {
    screen = platform::ScreenShown();
    question = platform::AskedQuestion();
  };
  RunProgramWithKeys(c.keys, options);
  EXPECT_EQ(screen, c.screen);
  EXPECT_EQ(question, c.question);
}

// Rows build on each other's keys. With Hercules, no key gives kYesOrNo, an "n" without Enter
// leaves it there, and Enter moves on to kSomeKeys. "NewRunDone" needs five Enters after N to come
// back to kMain with nothing asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramStateAtPoll,
    ::testing::Values(
        StateCase{
            "AdapterQuestion", true, {}, ShownScreen::kDisplaySetUp, KeyQuestion::kTypedEntry},
        StateCase{"HerculesQuestion",
                  true,
                  {},
                  ShownScreen::kDisplaySetUp,
                  KeyQuestion::kYesOrNo,
                  Adapter::Hercules},
        StateCase{"HerculesNoTyped",
                  true,
                  {"n"},
                  ShownScreen::kDisplaySetUp,
                  KeyQuestion::kYesOrNo,
                  Adapter::Hercules},
        StateCase{"HerculesRing",
                  true,
                  {kEnter},
                  ShownScreen::kDisplaySetUp,
                  KeyQuestion::kSomeKeys,
                  Adapter::Hercules},
        StateCase{"Ring", true, {kEnter}, ShownScreen::kDisplaySetUp, KeyQuestion::kSomeKeys},
        StateCase{
            "RingWidened", true, {kEnter, "+"}, ShownScreen::kDisplaySetUp, KeyQuestion::kSomeKeys},
        StateCase{"MainAfterSetUp", true, {kEnter, kEnter}, ShownScreen::kMain, KeyQuestion::kNone},
        StateCase{"Main", false, {}, ShownScreen::kMain, KeyQuestion::kNone},
        StateCase{"Pause", false, {Key('P')}, ShownScreen::kMain, KeyQuestion::kAnyKey},
        StateCase{"PauseOver", false, {Key('P'), " "}, ShownScreen::kMain, KeyQuestion::kNone},
        StateCase{"EnergyTest", false, {Key('T')}, ShownScreen::kMain, KeyQuestion::kAnyKey},
        StateCase{"Help", false, {Key('H')}, ShownScreen::kHelp, KeyQuestion::kAnyKey},
        StateCase{"HelpOver", false, {Key('H'), " "}, ShownScreen::kMain, KeyQuestion::kNone},
        StateCase{"NewRun", false, {Key('N')}, ShownScreen::kParameters, KeyQuestion::kTypedEntry},
        StateCase{"NewRunDone", false,
                  Concat({{Key('N')}, {kEnter, kEnter, kEnter, kEnter, kEnter}}),
                  ShownScreen::kMain, KeyQuestion::kNone}),
    CaseName{});

}  // namespace
