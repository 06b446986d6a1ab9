#include "frontends/headless/end_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace frontends {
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
  // No SA_RESTART: an open or write blocked on a FIFO or device nobody reads fails with EINTR
  // instead of holding the process for good. Files on disk are not interrupted, so the run
  // still ends at its next poll with its outputs written.
  action.sa_flags = 0;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    // One the process was started to ignore (a background job, nohup) stays ignored.
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

bool EndSignalCaught() {
  return endSignalCaught != 0;
}

}  // namespace frontends
