/*
 * Converts palette numbers to opaque 32-bit pixels in the channel order a PixelFormat gives, a
 * whole screen by way of a table built anew for each call.
 */
#include "platform/backends/common/pixel_format.h"

#include <array>
#include <cstddef>

#include "platform/palette.h"

namespace platform {

std::uint32_t PalettePixel(int colours, std::uint8_t number, const PixelFormat& format) {
  const std::uint32_t rgb = PaletteRgb(colours, number);
  // With shifts of 16, 8 and 0 and alpha at 24, the colour 0x123456 becomes 0xFF123456.
  return ((rgb >> 16 & 0xFFu) << format.redShift) | ((rgb >> 8 & 0xFFu) << format.greenShift) |
         ((rgb & 0xFFu) << format.blueShift) | (0xFFu << format.alphaShift);
}

void ConvertScreen(const ScreenState& shown, const PixelFormat& format, std::uint32_t* out) {
  // One entry for every byte value, so the lookup below needs no range check.
  std::array<std::uint32_t, 256> table;
  for (std::size_t number = 0; number < table.size(); ++number) {
    table[number] = PalettePixel(shown.colours, static_cast<std::uint8_t>(number), format);
  }
  const std::size_t count = static_cast<std::size_t>(shown.width) * shown.height;
  const std::uint8_t* pixels = shown.pixels.data();
  for (std::size_t i = 0; i < count; ++i) out[i] = table[pixels[i]];
}

}  // namespace platform
