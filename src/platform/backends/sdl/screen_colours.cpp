/*
 * Turns palette numbers into opaque ARGB pixels; single colours and whole screens read the same
 * two tables, one for two colours and one for sixteen.
 */
#include "platform/backends/sdl/screen_colours.h"

#include <array>
#include <cstddef>

#include "platform/palette.h"

namespace platform {
namespace {

using ColourTable = std::array<std::uint32_t, 256>;

ColourTable MakeTable(int colours) {
  ColourTable table{};
  for (std::size_t number = 0; number < table.size(); ++number) {
    // The top byte is the alpha: 0x123456 becomes 0xFF123456.
    table[number] = 0xFF000000u | PaletteRgb(colours, static_cast<std::uint8_t>(number));
  }
  return table;
}

const ColourTable& TableFor(int colours) {
  // Both tables are built on the first call, whichever is asked for, and kept until the process
  // ends.
  static const ColourTable twoColours = MakeTable(2);
  static const ColourTable sixteenColours = MakeTable(16);
  return colours == 2 ? twoColours : sixteenColours;
}

}  // namespace

std::uint32_t PaletteArgb(int colours, std::uint8_t number) {
  return TableFor(colours)[number];
}

void ConvertToArgb(const ScreenState& shown, std::uint32_t* out) {
  const ColourTable& table = TableFor(shown.colours);
  const std::size_t count = static_cast<std::size_t>(shown.width) * shown.height;
  const std::uint8_t* pixels = shown.pixels.data();
  // `out` needs room for width x height pixels, as rows follow each other without padding.
  for (std::size_t i = 0; i < count; ++i) out[i] = table[pixels[i]];
}

}  // namespace platform
