#include "frontends/common/pixel_format.h"

#include <array>
#include <cstddef>

#include "platform/palette.h"

namespace frontends {

std::uint32_t PalettePixel(int colours, std::uint8_t number, const PixelFormat& format) {
  const std::uint32_t rgb = platform::PaletteRgb(colours, number);
  return ((rgb >> 16 & 0xFFu) << format.redShift) | ((rgb >> 8 & 0xFFu) << format.greenShift) |
         ((rgb & 0xFFu) << format.blueShift) | (0xFFu << format.alphaShift);
}

void ConvertScreen(const platform::ScreenState& shown, const PixelFormat& format,
                   std::uint32_t* out) {
  ConvertScreenPart(shown, format, {0, 0, shown.width, shown.height}, out);
}

void ConvertScreenPart(const platform::ScreenState& shown, const PixelFormat& format,
                       const PixelRect& part, std::uint32_t* out) {
  std::array<std::uint32_t, 256> table;
  for (std::size_t number = 0; number < table.size(); ++number) {
    table[number] = PalettePixel(shown.colours, static_cast<std::uint8_t>(number), format);
  }
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * shown.width + part.x;
    const std::uint8_t* pixels = shown.pixels.data() + start;
    std::uint32_t* row = out + start;
    for (int x = 0; x < part.width; ++x) row[x] = table[pixels[x]];
  }
}

}  // namespace frontends
