#include "platform/palette.h"

#include <array>

namespace platform {
namespace {

// Levels 00, 55, AA and FF; colour 6 is brown (AA5500), not dark yellow.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

std::uint32_t PaletteRgb(int colours, std::uint8_t index) {
  if (colours == 2) return index == 0 ? kStandardColours[0] : kStandardColours[15];
  return kStandardColours[index < 16 ? index : 15];
}

}  // namespace platform
