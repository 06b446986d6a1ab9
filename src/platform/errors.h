// Run-time errors and the two handler slots.
//
// A run-time error is an exception carrying its number. Which handler sees it depends on the
// code that is running: the set-up tools run their bodies through RunAsSetupTools, everything
// else belongs to the program. A handler is a plain procedure that reads ErrorCode() and leaves
// by RetryStatement, ResumeNext, ResumeAt or EndProgram. Retry and resume-next need a statement
// to go back to, so only statements run through RunGuarded offer them; anywhere else an error
// unwinds to the boundary of its slot, where the handler can only end or resume at a point.
#pragma once

#include <string_view>

namespace platform {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kCaseElseExpected = 39;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEndOfFile = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccessError = 75;

struct RuntimeError {
  int code;
};

// Unwinds to the restart point named; thrown by ResumeAt.
enum class ResumePoint { RestartSimulation };
struct ResumeAtSignal {
  ResumePoint point;
};

// Unwinds to the main, which closes the files and ends the backend; thrown by EndProgram.
struct EndProgramSignal {};

enum class HandlerSlot { Program, SetupTools };
using ErrorHandler = void (*)();

// Raises run-time error `code`.
[[noreturn]] void RaiseError(int code);

// The message of an error number ("Overflow", ...); "Unprintable error" for unknown numbers.
std::string_view ErrorMessage(int code);

// Fills the slot of the running code with `handler`; nullptr empties it. Emptying the slot of a
// running handler turns the error it handles into a fatal stop at once.
void TrapErrors(ErrorHandler handler);

// The number of the error being handled; 0 outside a handler.
int ErrorCode();

// Inside a handler of a guarded statement: run the failed statement again / go on after it.
void RetryStatement();
void ResumeNext();

[[noreturn]] void ResumeAt(ResumePoint point);
[[noreturn]] void EndProgram();

// The fatal report: the message and where, "Hit any key to return to system", keys typed ahead
// dropped, one key awaited, then EndProgram.
[[noreturn]] void FatalStop(int code, HandlerSlot where);

// The slot whose code is running now.
HandlerSlot RunningSlot();

// Resets slots, error code and running-slot marker (start of a run, tests).
void ResetErrorTrapping();

// Hands an error that unwound to the boundary of `slot` to that slot's handler. There is no
// statement to go back to, so the handler can only end the program or resume at a point (both
// throw); a handler that asks to retry or resume next, or that is missing, makes it a fatal stop.
[[noreturn]] void HandleAtBoundary(HandlerSlot slot, int code);

namespace detail {
enum class Resolution { Retry, Next };
// Hands the error of a guarded statement to the handler of `slot`. Returns how the statement
// goes on; throws for ResumeAt, EndProgram and fatal stops.
Resolution Dispatch(HandlerSlot slot, int code);

class SlotScope {
 public:
  explicit SlotScope(HandlerSlot slot);
  ~SlotScope();
  SlotScope(const SlotScope&) = delete;
  SlotScope& operator=(const SlotScope&) = delete;

 private:
  HandlerSlot previous_;
};
}  // namespace detail

// Runs `body` as set-up-tools code: errors raised inside go to that slot's handler.
template <class Body>
decltype(auto) RunAsSetupTools(Body&& body) {
  detail::SlotScope scope(HandlerSlot::SetupTools);
  try {
    return body();
  } catch (const RuntimeError& error) {
    HandleAtBoundary(HandlerSlot::SetupTools, error.code);
  }
}

// Runs one statement whose handler may retry it or resume after it.
template <class Statement>
void RunGuarded(Statement&& statement) {
  for (;;) {
    try {
      statement();
      return;
    } catch (const RuntimeError& error) {
      if (detail::Dispatch(RunningSlot(), error.code) == detail::Resolution::Next) return;
    }
  }
}

}  // namespace platform
