// Where and how the window shows the screen: at 4:3, letterboxed, as a monitor of the time did
// (640 x 200 and 640 x 350 stretched vertically, 720 x 348 squeezed).
#pragma once

#include "frontends/common/pixel_rect.h"

namespace frontends {

struct PresentLayout {
  // The 4:3 picture inside the window's drawable area, in output pixels.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Integer nearest-neighbour prescale of the screen; the prescaled image is then scaled down
  // linearly to the picture. Not needed when `exact`.
  int prescaleX = 1;
  int prescaleY = 1;
  // The picture is an integer multiple of the screen in both directions: nearest neighbour
  // alone gives it pixel for pixel.
  bool exact = false;
};

// The layout of a screenWidth x screenHeight screen in an outputWidth x outputHeight drawable
// area (all positive): the largest 4k x 3k picture that fits, centred.
PresentLayout ComputePresentLayout(int screenWidth, int screenHeight, int outputWidth,
                                   int outputHeight);

// The pixels of the picture that show (or blend in) any of the screen's pixels in `changed`,
// clipped to the picture. With an `exact` layout that is the screen rectangle enlarged; else its
// scaled edges rounded outwards and one output pixel more on each side.
PixelRect PictureRectOf(const PresentLayout& layout, int screenWidth, int screenHeight,
                        const PixelRect& changed);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window's first size (its drawable area) for the space `availableWidth` x
// `availableHeight` that the display's usable area leaves once the window's frame is taken off:
// the largest whole multiple of 640 x 480 that fits, when that is 2 or more; else the largest
// 4:3 size that fits (a 1366 x 768 display), but never under 320 x 240.
WindowSize InitialWindowSize(int availableWidth, int availableHeight);

}  // namespace frontends
