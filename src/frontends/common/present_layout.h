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

// A page's canvas for the 4:3 picture of a `screenWidth` x `screenHeight` screen shown over
// `outputWidth` x `outputHeight` display pixels: how many pixels the canvas holds, and where in
// them the picture is, at what size. Along an axis that the picture fills and that is a whole
// multiple of the screen's, the canvas holds the screen's pixels once and the browser repeats
// each of them (CSS image-rendering: pixelated), which shows the very pixels of the picture
// made at the display's size; along any other axis the canvas holds the display's pixels and
// the picture is made at its size.
struct CanvasLayout {
  int width = 0;
  int height = 0;
  PresentLayout picture;
};
CanvasLayout ComputeCanvasLayout(int outputWidth, int outputHeight, int screenWidth,
                                 int screenHeight);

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
