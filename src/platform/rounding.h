// Rounding to integers: nearest, ties to even.
#pragma once

#include <cstdint>

namespace platform {

// Raises 6 outside -32768 to 32767.
std::int16_t RoundToInt(long double x);
// Raises 6 outside the 32-bit range.
std::int32_t RoundToInt32(long double x);

}  // namespace platform
