// The trace: one CSV row per frame of the animation, the same bytes from every edition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace measure {

inline constexpr std::string_view kTraceHeader =
    "frame,stepCount,idleIterations,aTheta1,aOmega1,aTheta2,aOmega2,bTheta1,bOmega1,bTheta2,"
    "bOmega2\n";

// What a row holds: the frame's number over the run, the program's step counter, the idle's
// iterations, and both pendulums as the frame leaves them.
struct TraceRow {
  std::int64_t frame = 0;
  std::int64_t idleIterations = 0;
  std::int32_t stepCount = 0;
  float a[4] = {};  // theta1, omega1, theta2, omega2
  float b[4] = {};
};

// The row of `frame` from the simulation's state as it stands.
TraceRow CaptureTraceRow(std::int64_t frame, std::int64_t idleIterations);

// Appends the row's line, its line feed included.
void AppendTraceRow(std::string& text, const TraceRow& row);

}  // namespace measure
