#include "platform/backends/sdl/screen_colours.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

// The standard 16 colours: levels 00, 55, AA and FF, with brown (6) at half green.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

using ColourTable = std::array<std::uint32_t, 256>;

constexpr ColourTable MakeTable(int colours) {
  ColourTable table{};
  for (std::size_t number = 0; number < table.size(); ++number) {
    if (colours == 2) {
      table[number] = number == 0 ? kStandardColours[0] : kStandardColours[15];
    } else {
      table[number] = kStandardColours[number < 16 ? number : 15];
    }
  }
  return table;
}

constexpr ColourTable kTwoColourTable = MakeTable(2);
constexpr ColourTable kSixteenColourTable = MakeTable(16);

const ColourTable& TableFor(int colours) {
  return colours == 2 ? kTwoColourTable : kSixteenColourTable;
}

}  // namespace

std::uint32_t PaletteArgb(int colours, std::uint8_t number) {
  return TableFor(colours)[number];
}

void ConvertToArgb(const ScreenState& shown, std::uint32_t* out) {
  const ColourTable& table = TableFor(shown.colours);
  const std::size_t count = static_cast<std::size_t>(shown.width) * shown.height;
  const std::uint8_t* pixels = shown.pixels.data();
  for (std::size_t i = 0; i < count; ++i) out[i] = table[pixels[i]];
}

}  // namespace platform
