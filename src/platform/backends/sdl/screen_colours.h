// The colours of the virtual screen as the window shows them.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

// The 0xAARRGGBB colour (alpha 0xFF) of palette number `number` on a screen of `colours`
// colours: with 2, 0 is black and any other number white; with 16, the standard palette, where
// numbers above 15 act as 15.
std::uint32_t PaletteArgb(int colours, std::uint8_t number);

// Writes the whole screen, row by row, as width x height ARGB pixels into `out`.
void ConvertToArgb(const ScreenState& shown, std::uint32_t* out);

}  // namespace platform
