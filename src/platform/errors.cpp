#include "platform/errors.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/keyboard.h"
#include "platform/text.h"

namespace platform {
namespace {

struct ErrorTrappingState {
  std::array<ErrorHandler, 2> handlers{nullptr, nullptr};
  std::array<bool, 2> handlerRunning{false, false};
  HandlerSlot runningSlot = HandlerSlot::Program;
  int errorCode = 0;
  bool resolved = false;
  detail::Resolution resolution = detail::Resolution::Next;
};

ErrorTrappingState trapping;

std::size_t Index(HandlerSlot slot) {
  return slot == HandlerSlot::Program ? 0 : 1;
}

std::string_view ModuleName(HandlerSlot slot) {
  return slot == HandlerSlot::Program ? "module PROGRAM" : "module SETUP";
}

// While a handler runs: its slot is the running one and marked busy; both are as they were
// again however the handler leaves.
class HandlerRunScope {
 public:
  explicit HandlerRunScope(HandlerSlot slot)
      : index_(Index(slot)),
        wasRunning_(std::exchange(trapping.handlerRunning[index_], true)),
        slot_(slot) {}
  ~HandlerRunScope() { trapping.handlerRunning[index_] = wasRunning_; }
  HandlerRunScope(const HandlerRunScope&) = delete;
  HandlerRunScope& operator=(const HandlerRunScope&) = delete;

 private:
  std::size_t index_;
  bool wasRunning_;
  detail::SlotScope slot_;
};

// Runs the handler of `slot` on error `code`. Returns whether it asked to retry or resume next;
// throws for ResumeAt, EndProgram and fatal stops.
bool RunHandler(HandlerSlot slot, int code) {
  ErrorHandler handler = trapping.handlers[Index(slot)];
  if (handler == nullptr || trapping.handlerRunning[Index(slot)]) FatalStop(code, slot);

  trapping.errorCode = code;
  trapping.resolved = false;
  // An error inside the handler is a fatal stop, reported once the handler's scope is left.
  std::optional<int> innerError;
  {
    const HandlerRunScope running(slot);
    try {
      handler();
    } catch (const RuntimeError& inner) {
      innerError = inner.code;
    }
  }
  if (innerError) FatalStop(*innerError, slot);
  return trapping.resolved;
}

}  // namespace

void RaiseError(int code) {
  throw RuntimeError{code};
}

std::string_view ErrorMessage(int code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kDivisionByZero:
      return "Division by zero";
    case kTypeMismatch:
      return "Type mismatch";
    case kCaseElseExpected:
      return "CASE ELSE expected";
    case kBadFileNameOrNumber:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kFileAlreadyOpen:
      return "File already open";
    case kDiskFull:
      return "Disk full";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kBadFileName:
      return "Bad file name";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kPathFileAccessError:
      return "Path/File access error";
    default:
      return "Unprintable error";
  }
}

void TrapErrors(ErrorHandler handler) {
  const std::size_t slot = Index(trapping.runningSlot);
  trapping.handlers[slot] = handler;
  if (handler == nullptr && trapping.handlerRunning[slot]) {
    const int code = trapping.errorCode;
    trapping.handlerRunning[slot] = false;
    FatalStop(code, trapping.runningSlot);
  }
}

int ErrorCode() {
  return trapping.errorCode;
}

void RetryStatement() {
  trapping.errorCode = 0;
  trapping.resolved = true;
  trapping.resolution = detail::Resolution::Retry;
}

void ResumeNext() {
  trapping.errorCode = 0;
  trapping.resolved = true;
  trapping.resolution = detail::Resolution::Next;
}

void ResumeAt(ResumePoint point) {
  trapping.errorCode = 0;
  throw ResumeAtSignal{point};
}

void EndProgram() {
  throw EndProgramSignal{};
}

void FatalStop(int code, HandlerSlot where) {
  // The report must reach the user even if printing trips over the screen state.
  try {
    if (CursorColumn() != 1) PrintText("", Then::EndLine);
    std::string line(ErrorMessage(code));
    line += " in ";
    line += ModuleName(where);
    PrintText(line, Then::EndLine);
    PrintText("Hit any key to return to system", Then::StayOnLine);
  } catch (const RuntimeError&) {
  }
  DropTypedAheadKeys();
  {
    KeyWaitScope wait(KeyQuestion::kAnyKey);
    while (PollKey().empty()) {
    }
  }
  EndProgram();
}

HandlerSlot RunningSlot() {
  return trapping.runningSlot;
}

void ResetErrorTrapping() {
  trapping = ErrorTrappingState{};
}

// A handler that asks to go back to a statement where there is none cannot be honoured: the
// error stays unhandled.
void HandleAtBoundary(HandlerSlot slot, int code) {
  RunHandler(slot, code);
  FatalStop(code, slot);
}

namespace detail {

// A handler that neither resumed nor ended leaves the error unhandled.
Resolution Dispatch(HandlerSlot slot, int code) {
  if (!RunHandler(slot, code)) FatalStop(code, slot);
  return trapping.resolution;
}

SlotScope::SlotScope(HandlerSlot slot) : previous_(std::exchange(trapping.runningSlot, slot)) {}

SlotScope::~SlotScope() {
  trapping.runningSlot = previous_;
}

}  // namespace detail
}  // namespace platform
