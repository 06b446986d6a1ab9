/*
 * Moves a palette colour's 8-bit channels to a pixel format's shifts.
 */
#include "frontends/common/pixel_format.h"

#include "platform/palette.h"

namespace frontends {

std::uint32_t PalettePixel(int colours, std::uint8_t number, const PixelFormat& format) {
  const std::uint32_t rgb = platform::PaletteRgb(colours, number);
  // Colour 0xAA5500 gives 0xFFAA5500 with kArgb8888 and 0xFF0055AA with kRgbaBytes.
  return ((rgb >> 16 & 0xFFu) << format.redShift) | ((rgb >> 8 & 0xFFu) << format.greenShift) |
         ((rgb & 0xFFu) << format.blueShift) | (0xFFu << format.alphaShift);
}

}  // namespace frontends
