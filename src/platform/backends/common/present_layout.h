// Where and how the window shows the screen: at 4:3, letterboxed, as a monitor of the time did
// (640 x 200 and 640 x 350 stretched vertically, 720 x 348 squeezed).
#pragma once

namespace platform {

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

// The window's first size as a multiple of 640 x 480: the largest that fits 90 % of the usable
// display area, at least 1.
int InitialWindowScale(int usableWidth, int usableHeight);

}  // namespace platform
