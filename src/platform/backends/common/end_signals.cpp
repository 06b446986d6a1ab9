#include "platform/backends/common/end_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace platform {
namespace {

volatile std::sig_atomic_t endSignalCaught = 0;

void NoteEndSignal(int) {
  endSignalCaught = 1;
}

}  // namespace

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // Writes under way when the signal comes go on; the run ends at its next poll.
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGINT, SIGTERM}) {
    // One the process was started to ignore (a background job, nohup) stays ignored.
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

bool EndSignalCaught() {
  return endSignalCaught != 0;
}

}  // namespace platform
