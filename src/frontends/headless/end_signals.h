// SIGINT, SIGTERM and SIGHUP (its terminal closed) end a headless run the way the program's own
// end does, instead of killing the process with its files half written.
#pragma once

namespace frontends {

// From now on SIGINT, SIGTERM and SIGHUP only note that the run is to end (the handler sets a flag
// and nothing else, so it is safe whatever the program is doing when the signal comes), and end a
// wait on a blocked output, which fails with EINTR. A signal the process was started to ignore
// stays ignored.
void CatchEndSignals();

// Whether SIGINT, SIGTERM or SIGHUP has come since CatchEndSignals.
bool EndSignalCaught();

}  // namespace frontends
