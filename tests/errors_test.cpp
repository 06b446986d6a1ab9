// The error model: handler slots, retry, resume next, resume at a point, and the fatal report.
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/text.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace {

using platform::HandlerSlot;
using platform::RuntimeError;

// What the handlers under test do, set per test.
struct HandlerScript {
  // Counts handler entries since SetUp; 0 proves that the handler was left out.
  int calls = 0;
  int seenCode = 0;
  // Has no initializer of its own, so HandlerScript{} sets it to Retry, the first enumerator. A
  // test that installs the handler therefore has to choose its action.
  enum class Action { Retry, ResumeNext, ResumeAt, RaiseAnother, EmptySlot, Nothing } action;
};
// Shared by the tests and ScriptedHandler, which takes no arguments and so has no other way to
// learn its action or report what it saw.
HandlerScript script;

void ScriptedHandler() {
  ++script.calls;
  // Read before acting, because the code is back to 0 once the error has been resumed.
  script.seenCode = platform::ErrorCode();
  switch (script.action) {
    case HandlerScript::Action::Retry:
      platform::RetryStatement();
      break;
    case HandlerScript::Action::ResumeNext:
      platform::ResumeNext();
      break;
    case HandlerScript::Action::ResumeAt:
      // Leaves by throwing ResumeAtSignal, so control does not run on into the next case; the
      // RaiseError case below ends by an exception in the same way.
      platform::ResumeAt(platform::ResumePoint::RestartSimulation);
    case HandlerScript::Action::RaiseAnother:
      platform::RaiseError(platform::kDivisionByZero);
    case HandlerScript::Action::EmptySlot:
      // Empties the slot while its own handler is still running; the error being handled then
      // becomes fatal.
      platform::TrapErrors(nullptr);
      break;
    case HandlerScript::Action::Nothing:
      break;
  }
}

class ErrorModel : public ::testing::Test {
 protected:
  // The reset comes first so that handlers and screen contents from an earlier test are gone
  // before this test's backend is installed.
  void SetUp() override {
    testing_support::ResetEverything();
    platform::InstallBackend(&backend_);
    platform::SetScreenMode(12);
    script = HandlerScript{};
  }
  // The handler in the set-up tools' slot, where guarded statements run.
  void TrapInSetupSlot(HandlerScript::Action action) {
    // TrapErrors fills the slot of the code that calls it, so the call has to run inside
    // RunAsSetupTools. Called directly from a test, it fills the program's slot.
    script.action = action;
    platform::RunAsSetupTools([] { platform::TrapErrors(ScriptedHandler); });
  }
  // Cuts the trailing blanks. On a blank row find_last_not_of gives npos, npos + 1 wraps to 0, and
  // the whole text is erased, leaving an empty string.
  std::string Row(int row) {
    std::string text = testing_support::ScreenRow(row);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // Holds one key, the one that the fatal report waits for before it ends the program.
  testing_support::ScriptedBackend backend_{{"x"}};
};

TEST_F(ErrorModel, RetryRunsTheFailedStatementAgain) {
  TrapInSetupSlot(HandlerScript::Action::Retry);
  int runs = 0;
  platform::RunAsSetupTools([&runs] {
    platform::RunGuarded([&runs] {
      // Runs 1 and 2 raise and run 3 passes, hence three runs but two handler calls. The count
      // lives outside the statement, so it survives each retry.
      if (++runs < 3) platform::RaiseError(platform::kIllegalFunctionCall);
    });
  });
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(script.calls, 2);
  EXPECT_EQ(script.seenCode, platform::kIllegalFunctionCall);
  EXPECT_EQ(platform::ErrorCode(), 0);
}

TEST_F(ErrorModel, ResumeNextGoesOnAfterTheStatement) {
  TrapInSetupSlot(HandlerScript::Action::ResumeNext);
  std::string trail;
  platform::RunAsSetupTools([&trail] {
    platform::RunGuarded([&trail] {
      trail += "a";
      platform::RaiseError(platform::kFileNotFound);
      // Not reached: the raise abandons the rest of the guarded statement, and resuming goes on
      // after RunGuarded, with "b".
      trail += "never";
    });
    trail += "b";
  });
  EXPECT_EQ(trail, "ab");
  EXPECT_EQ(script.seenCode, platform::kFileNotFound);
  EXPECT_EQ(platform::ErrorCode(), 0);
}

TEST_F(ErrorModel, ResumeAtUnwindsToItsPoint) {
  script.action = HandlerScript::Action::ResumeAt;
  platform::TrapErrors(ScriptedHandler);  // the program's slot
  try {
    // Hands the code straight to the program's slot without raising it first. ResumeAt must unwind
    // through this call, so a normal return is a failure.
    platform::HandleAtBoundary(HandlerSlot::Program, platform::kOverflow);
    FAIL() << "the handler returned";
  } catch (const platform::ResumeAtSignal& resumed) {
    EXPECT_EQ(resumed.point, platform::ResumePoint::RestartSimulation);
  }
  EXPECT_EQ(platform::ErrorCode(), 0);
}

TEST_F(ErrorModel, EachSlotHasItsOwnHandler) {
  script.action = HandlerScript::Action::ResumeNext;
  platform::TrapErrors(ScriptedHandler);  // program slot only
  // Set-up-tools code has no handler: the error there is fatal, whatever the program's slot has.
  EXPECT_THROW(platform::RunAsSetupTools([] { platform::RaiseError(platform::kOverflow); }),
               platform::EndProgramSignal);
  EXPECT_EQ(script.calls, 0);
  EXPECT_EQ(Row(1), "Overflow in module SETUP");
}

struct FatalCase {
  const char* name;
  HandlerScript::Action action;
  // When false, the error is raised outside RunGuarded, so there is no statement that a retry
  // could run again.
  bool guarded;
  std::string message;  // the first line of the report
};

// Takes the parameter through WithParamInterface because ErrorModel already derives from
// ::testing::Test; TestWithParam would add a second Test base.
class FatalReport : public ErrorModel, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalReport, ShowsTheMessageWaitsForOneKeyAndEnds) {
  const FatalCase& c = GetParam();
  TrapInSetupSlot(c.action);
  // Leaves the cursor in the middle of row 5, so the test can tell that the report starts a fresh
  // row rather than continuing the text.
  platform::LocateCursor(5, 10);
  platform::PrintText("half a line", platform::Then::StayOnLine);
  EXPECT_THROW(platform::RunAsSetupTools([&c] {
                 if (c.guarded) {
                   platform::RunGuarded([] { platform::RaiseError(platform::kOverflow); });
                 } else {
                   platform::RaiseError(platform::kOverflow);
                 }
               }),
               platform::EndProgramSignal);
  EXPECT_EQ(Row(6), c.message);  // on a new line
  EXPECT_EQ(Row(7), "Hit any key to return to system");
  EXPECT_EQ(backend_.drops, 1);         // keys typed ahead dropped
  EXPECT_EQ(backend_.waitingPolls, 1);  // then one key awaited
}

// An error raised inside the handler replaces the first one in the report, so Division by zero is
// shown. In the other three ways the original Overflow is reported.
INSTANTIATE_TEST_SUITE_P(
    Ways, FatalReport,
    ::testing::Values(FatalCase{"ErrorInsideTheHandler", HandlerScript::Action::RaiseAnother, true,
                                "Division by zero in module SETUP"},
                      FatalCase{"HandlerEmptiesItsSlot", HandlerScript::Action::EmptySlot, true,
                                "Overflow in module SETUP"},
                      FatalCase{"HandlerDoesNotResume", HandlerScript::Action::Nothing, true,
                                "Overflow in module SETUP"},
                      FatalCase{"RetryWithoutAStatement", HandlerScript::Action::Retry, false,
                                "Overflow in module SETUP"}),
    testing_support::CaseName());

TEST_F(ErrorModel, NoHandlerIsFatal) {
  // The slot passed in decides the module name in the report: PROGRAM here, SETUP in the cases
  // above.
  EXPECT_THROW(platform::HandleAtBoundary(HandlerSlot::Program, platform::kInputPastEndOfFile),
               platform::EndProgramSignal);
  EXPECT_EQ(Row(1), "Input past end of file in module PROGRAM");
}

TEST(ErrorMessages, ByNumber) {
  const std::pair<int, const char*> cases[] = {
      {5, "Illegal function call"},    {6, "Overflow"},
      {11, "Division by zero"},        {39, "CASE ELSE expected"},
      {52, "Bad file name or number"}, {53, "File not found"},
      {62, "Input past end of file"},  {64, "Bad file name"},
      {75, "Path/File access error"},  {61, "Disk full"},
      {70, "Permission denied"},       {71, "Disk not ready"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(platform::ErrorMessage(code), message);
}

}  // namespace
