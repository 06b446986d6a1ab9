// The colours the screen's palette numbers show as, for every backend.
#pragma once

#include <cstdint>

#include "platform/screen.h"

namespace platform {

// 0xRRGGBB of palette number `index` on a screen of `colours` colours: with 16, the standard
// colours (numbers above 15 show as 15); with 2, 0 is black and any other number white.
std::uint32_t PaletteRgb(int colours, std::uint8_t index);

inline std::uint32_t PaletteRgb(const ScreenState& screenState, std::uint8_t index) {
  return PaletteRgb(screenState.colours, index);
}

}  // namespace platform
