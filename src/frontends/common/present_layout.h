// Where the window and the page show the screen: as a 4:3 picture, letterboxed, as a monitor of
// the time did (640 x 200 and 640 x 350 stretched vertically, 720 x 348 squeezed; the picture
// itself is ScalePicture's).
#pragma once

namespace frontends {

// The 4:3 picture inside the window's drawable area, in output pixels.
struct PresentLayout {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The layout of a picture in an outputWidth x outputHeight drawable area (both positive): the
// largest 4k x 3k picture that fits, centred.
PresentLayout ComputePresentLayout(int outputWidth, int outputHeight);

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
