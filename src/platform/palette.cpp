// The standard 16 colours: bit 0 blue, bit 1 green, bit 2 red at level AA, bit 3 adds 55 to all
// three; colour 6 is brown (AA5500), not dark yellow.
#include "platform/palette.h"

namespace platform {

std::uint32_t PaletteRgb(const ScreenState& screenState, std::uint8_t index) {
  if (screenState.colours == 2) return index == 0 ? 0x000000u : 0xFFFFFFu;
  if (index > 15) index = 15;
  const std::uint32_t bright = (index & 8) != 0 ? 0x55u : 0u;
  const std::uint32_t red = ((index & 4) != 0 ? 0xAAu : 0u) + bright;
  std::uint32_t green = ((index & 2) != 0 ? 0xAAu : 0u) + bright;
  const std::uint32_t blue = ((index & 1) != 0 ? 0xAAu : 0u) + bright;
  if (index == 6) green = 0x55u;
  return (red << 16) | (green << 8) | blue;
}

}  // namespace platform
