// The keyboard commands of the step loop and the per-frame idle.
#pragma once

#include <cstdint>
#include <string>

namespace program {

enum class CommandOutcome { Continue, Restart };

// Acts on `commandKey` (a key already upper-cased). Restart: the parameter screen has to run
// and the simulation start again. "E" ends the program (EndProgramSignal).
CommandOutcome HandleCommandKey(const std::string& commandKey);

// The idle of one frame; returns its number of empty iterations. Raises 6 when the limit does
// not fit 32 bits.
std::int64_t IdleDelay();

// Letters a to z as capitals; everything else (extended keys included) as it is.
std::string UpperCase(const std::string& key);

}  // namespace program
