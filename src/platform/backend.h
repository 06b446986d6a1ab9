// What the program needs of a backend: show the screen, supply keys, idle, end.
//
// Call order: the program draws into the virtual screen; PollKey shows it (when it changed)
// and returns the next key; Idle follows a frame of the step loop; End comes once, last.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace platform {

// The wall-clock length of one empty iteration of the idle: 1/72000 s, so that the 1200
// iterations one "-" adds make a frame longer by one refresh interval of a 60 Hz display.
inline constexpr long double kIdleIterationsPerSecond = 72000.0L;

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows `screen` if it changed and returns the next key text, or "" when none waits.
  // `waiting` is true inside a wait for a key. May throw EndProgramSignal (window closed) or
  // StopRun.
  virtual std::string PollKey(const ScreenState& screen, bool waiting) = 0;
  virtual void DropTypedAhead() = 0;
  // The idle of one frame: `iterations` empty iterations.
  virtual void Idle(std::int64_t iterations) = 0;
  virtual void End() = 0;
  // The program's text file has been written and put in place. A backend that keeps files
  // beyond the process (the browser's storage) saves it now. Returns false where it could not
  // keep it; it has then taken the file away again, so that the write counts as failed.
  virtual bool FileWritten() { return true; }
};

// Why a run stopped that the program did not end itself.
enum class StopReason { KeysUsedUp, FrameLimit };

// Thrown by a backend, or by an observer of the step loop, to stop a run.
struct StopRun {
  StopReason reason;
};

void InstallBackend(Backend* backend);
Backend& CurrentBackend();

// Tells the installed backend, if any, that the program's text file has been written; false
// where the backend could not keep it.
bool NoteFileWritten();

}  // namespace platform
