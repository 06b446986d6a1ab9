#include "frontends/common/present_layout.h"

#include <algorithm>

namespace frontends {
namespace {

int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

PresentLayout ComputePresentLayout(int screenWidth, int screenHeight, int outputWidth,
                                   int outputHeight) {
  PresentLayout layout;
  const int unit = std::max(1, std::min(outputWidth / 4, outputHeight / 3));
  layout.width = 4 * unit;
  layout.height = 3 * unit;
  layout.x = (outputWidth - layout.width) / 2;
  layout.y = (outputHeight - layout.height) / 2;
  layout.exact = layout.width % screenWidth == 0 && layout.height % screenHeight == 0;
  if (!layout.exact) {
    // Rounding the prescale up makes the linear step a downscale, which blends only the one
    // output pixel that straddles two screen pixels.
    layout.prescaleX = std::max(1, CeilDiv(layout.width, screenWidth));
    layout.prescaleY = std::max(1, CeilDiv(layout.height, screenHeight));
  }
  return layout;
}

PixelRect PictureRectOf(const PresentLayout& layout, int screenWidth, int screenHeight,
                        const PixelRect& changed) {
  // An output pixel blends the two texels either side of its centre. Worked out exactly, those
  // between the part's scaled edges (rounded outwards) hold every blend of the part's pixels,
  // enlarged or reduced; one more on each side allows for the renderer's fixed-point positions.
  const int margin = layout.exact ? 0 : 1;
  const auto below = [](int at, int to, int from) {
    return static_cast<int>(static_cast<long long>(at) * to / from);
  };
  const auto above = [](int at, int to, int from) {
    return static_cast<int>((static_cast<long long>(at) * to + from - 1) / from);
  };
  const int left = std::max(0, below(changed.x, layout.width, screenWidth) - margin);
  const int top = std::max(0, below(changed.y, layout.height, screenHeight) - margin);
  const int right =
      std::min(layout.width, above(changed.x + changed.width, layout.width, screenWidth) + margin);
  const int bottom = std::min(
      layout.height, above(changed.y + changed.height, layout.height, screenHeight) + margin);
  return {layout.x + left, layout.y + top, right - left, bottom - top};
}

WindowSize InitialWindowSize(int availableWidth, int availableHeight) {
  const int scale = std::min(availableWidth / 640, availableHeight / 480);
  if (scale >= 2) return {640 * scale, 480 * scale};
  const int unit = std::max(80, std::min(availableWidth / 4, availableHeight / 3));
  return {4 * unit, 3 * unit};
}

}  // namespace frontends
