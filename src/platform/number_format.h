// The number formats of all printed numbers.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// "-" or blank, digits, one blank. Singles: 7 significant digits, halves away from zero,
// trailing zeros dropped, no "0" before the point; E notation outside 7 digits each side.
std::string FormatNumber(float value);
std::string FormatNumber(std::int32_t value);

// The picture "####.##", with its "%" overflow forms.
std::string FormatUsing(float value);

}  // namespace platform
