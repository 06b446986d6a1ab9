// A rectangle of pixels, on the screen or in a front end's drawable area.
#pragma once

namespace frontends {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

}  // namespace frontends
