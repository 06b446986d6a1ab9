// The colours the screen's palette numbers show as, for every backend.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

// 0xRRGGBB of palette number `index` on `screenState`: the standard 16 colours (numbers above 15
// show as 15); on two-colour screens 0 is black and any other number white.
std::uint32_t PaletteRgb(const ScreenState& screenState, std::uint8_t index);

}  // namespace platform
