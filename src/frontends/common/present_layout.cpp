/*
 * Fits 4:3 pictures into an area by counting whole units of 4 x 3 pixels, which keeps the ratio
 * exact.
 */
#include "frontends/common/present_layout.h"

#include <algorithm>

namespace frontends {
PresentLayout ComputePresentLayout(int outputWidth, int outputHeight) {
  PresentLayout layout;
  // 1920 x 1080 gives min(480, 360) = 360, so 1440 x 1080 at x = 240.
  const int unit = std::max(1, std::min(outputWidth / 4, outputHeight / 3));
  layout.width = 4 * unit;
  layout.height = 3 * unit;
  layout.x = (outputWidth - layout.width) / 2;
  layout.y = (outputHeight - layout.height) / 2;
  return layout;
}

CanvasLayout ComputeCanvasLayout(int outputWidth, int outputHeight, int screenWidth,
                                 int screenHeight) {
  const PresentLayout shown = ComputePresentLayout(outputWidth, outputHeight);
  CanvasLayout canvas{outputWidth, outputHeight, shown};
  // Each axis is decided alone: at 1440 x 1080, a 720 x 348 screen gets a canvas 720 wide but 1080
  // high.
  if (shown.width == outputWidth && outputWidth % screenWidth == 0) {
    canvas.width = canvas.picture.width = screenWidth;
  }
  if (shown.height == outputHeight && outputHeight % screenHeight == 0) {
    canvas.height = canvas.picture.height = screenHeight;
  }
  return canvas;
}

WindowSize InitialWindowSize(int availableWidth, int availableHeight) {
  const int scale = std::min(availableWidth / 640, availableHeight / 480);
  if (scale >= 2) return {640 * scale, 480 * scale};
  // A scale of 1 comes here too: 1366 x 768 gives a unit of 256, so 1024 x 768.
  const int unit = std::max(80, std::min(availableWidth / 4, availableHeight / 3));
  return {4 * unit, 3 * unit};
}

}  // namespace frontends
