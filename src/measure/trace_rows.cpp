/*
 * Copies both pendulums and the counters out of the global simulation state into a row, which can
 * be formatted as a CSV line later, when that state has moved on.
 */
#include "measure/trace_rows.h"

#include <cinttypes>
#include <cstdio>

#include "simulation/state.h"

namespace measure {

TraceRow CaptureTraceRow(std::int64_t frame, std::int64_t idleIterations) {
  const simulation::PendulumState& a = simulation::state.trajectoryA;
  const simulation::PendulumState& b = simulation::state.trajectoryB;
  return TraceRow{frame,
                  idleIterations,
                  simulation::state.stepCount,
                  {a.theta1, a.omega1, a.theta2, a.omega2},
                  {b.theta1, b.omega1, b.theta2, b.omega2}};
}

void AppendTraceRow(std::string& text, const TraceRow& row) {
  // %.9g: every float comes back exactly when the row is read.
  char line[256];
  // The columns follow kTraceHeader, with stepCount before idleIterations, unlike the fields of
  // TraceRow. Each float takes at most 15 characters, so the whole line fits the buffer.
  const int length =
      std::snprintf(line, sizeof line,
                    "%" PRId64 ",%" PRId32 ",%" PRId64 ",%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n",
                    row.frame, row.stepCount, row.idleIterations, row.a[0], row.a[1], row.a[2],
                    row.a[3], row.b[0], row.b[1], row.b[2], row.b[3]);
  text.append(line, static_cast<std::size_t>(length));
}

}  // namespace measure
