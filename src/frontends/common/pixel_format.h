// The colours of the virtual screen as 32-bit pixels, in the layout a front end's picture takes.
#pragma once

#include <cstdint>

namespace frontends {

// Where each channel of an 8-bit-per-channel pixel sits in its 32-bit word.
struct PixelFormat {
  int redShift;
  int greenShift;
  int blueShift;
  int alphaShift;
  bool operator==(const PixelFormat&) const = default;
};

// 0xAARRGGBB, as SDL's ARGB8888 textures take it (and its RGB888 ones, which leave out the
// top byte).
inline constexpr PixelFormat kArgb8888{16, 8, 0, 24};
// The bytes R, G, B, A in that order in memory on a little-endian machine (WebAssembly is one),
// as a canvas's ImageData takes them.
inline constexpr PixelFormat kRgbaBytes{0, 8, 16, 24};

// Palette number `number` on a screen of `colours` colours, opaque: with 2, 0 is black and any
// other number white; with 16, the standard palette, where numbers above 15 act as 15.
std::uint32_t PalettePixel(int colours, std::uint8_t number, const PixelFormat& format);

}  // namespace frontends
