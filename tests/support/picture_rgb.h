// A 4:3 picture's pixels in their colours, as a PNG or GIF read back gives them.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/captures/scaled_picture.h"
#include "platform/palette.h"

namespace testing_support {

inline std::vector<std::uint32_t> PictureRgb(const frontends::Picture& picture) {
  std::vector<std::uint32_t> rgb;
  rgb.reserve(picture.pixels.size());
  for (std::uint8_t number : picture.pixels) rgb.push_back(platform::PaletteRgb(16, number));
  return rgb;
}

}  // namespace testing_support
