// The keyboard commands of the step loop and the per-frame idle.
#pragma once

#include <cstdint>
#include <string>

namespace simulation {

enum class CommandOutcome { Continue, Restart };

// Acts on state.commandKey. Restart: the parameter screen has to run and the simulation start
// again. "E" ends the program (EndProgramSignal).
CommandOutcome HandleCommandKey();

// The idle of one frame; returns its number of empty iterations. Raises 6 when the limit does
// not fit 32 bits.
std::int64_t IdleDelay();

// Letters a to z as capitals; everything else (extended keys included) as it is.
std::string UpperCase(const std::string& key);

}  // namespace simulation
