#include "platform/backends/common/present_layout.h"

#include <algorithm>

namespace platform {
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

int InitialWindowScale(int usableWidth, int usableHeight) {
  const int scale = std::min(usableWidth * 9 / 10 / 640, usableHeight * 9 / 10 / 480);
  return std::max(1, scale);
}

}  // namespace platform
