// The run's summary as JSON, format 1 (docs/headless.md, "--report", says what each field
// means): the run, the pendulums at the stop, and how fast they parted since their last start.
#pragma once

#include <cstdint>
#include <string>

#include "measure/run_measure.h"

namespace measure {

// `frames`: the run's frames (program::RunOutcome::frames). Reads the simulation's state as
// the run left it.
std::string RunReport(const RunMeasure& measure, std::int64_t frames);

}  // namespace measure
