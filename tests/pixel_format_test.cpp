/*
 * Checks PalettePixel, which turns a screen's palette number into a 32-bit pixel. A table compares
 * ARGB values for 16-colour and two-colour screens; the second test looks at the same colours in
 * the canvas layout, where the order of bytes in memory counts, not the integer value.
 */
#include "frontends/common/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace frontends {
namespace {

TEST(PalettePixelTest, StandardColoursAndTwoColourScreensInArgb) {
  struct Case {
    int colours;
    int number;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {16, 0, 0xFF000000},
      {16, 1, 0xFF0000AA},
      {16, 2, 0xFF00AA00},
      {16, 3, 0xFF00AAAA},
      {16, 4, 0xFFAA0000},
      {16, 5, 0xFFAA00AA},
      {16, 6, 0xFFAA5500},
      {16, 7, 0xFFAAAAAA},
      {16, 8, 0xFF555555},
      {16, 9, 0xFF5555FF},
      {16, 10, 0xFF55FF55},
      {16, 11, 0xFF55FFFF},
      {16, 12, 0xFFFF5555},
      {16, 13, 0xFFFF55FF},
      {16, 14, 0xFFFFFF55},
      {16, 15, 0xFFFFFFFF},
      // Numbers above 15 act as 15.
      {16, 16, 0xFFFFFFFF},
      {16, 255, 0xFFFFFFFF},
      // Two colours: 0 black, anything else white.
      {2, 0, 0xFF000000},
      {2, 1, 0xFFFFFFFF},
      {2, 6, 0xFFFFFFFF},
      {2, 255, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PalettePixel(c.colours, static_cast<std::uint8_t>(c.number), kArgb8888), c.argb)
        << c.colours << " colours, number " << c.number;
  }
}

// A canvas reads R, G, B, A bytes: brown must come out as AA 55 00 FF in memory.
TEST(PalettePixelTest, RgbaBytesLieInCanvasOrder) {
  const std::uint32_t brown = PalettePixel(16, 6, kRgbaBytes);
  unsigned char bytes[4];
  // Copied out rather than shifted, so the test sees the bytes as a canvas would, whatever the
  // machine's byte order.
  std::memcpy(bytes, &brown, sizeof bytes);
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(bytes[1], 0x55);
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(PalettePixel(2, 3, kRgbaBytes), 0xFFFFFFFFu);
  // Blue is 00 00 AA FF in memory, which a little-endian machine reads as 0xFFAA0000.
  EXPECT_EQ(PalettePixel(16, 1, kRgbaBytes), 0xFFAA0000u);
}

}  // namespace
}  // namespace frontends
