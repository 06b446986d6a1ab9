// What changed between two pictures of the screen, so that a front end redraws and sends only
// that: a frame of the animation changes a few thousand of the 307200 pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/common/pixel_rect.h"
#include "platform/screen.h"

namespace frontends {

// Rectangles, none overlapping, that hold every pixel where `before` and `after` differ (both
// `width` x `height` pixels, row by row). They are made of whole tiles of 16 x 8 pixels (cut at
// the screen's edges): adjacent changed tiles of a row of tiles make one rectangle, and equal
// ones of consecutive rows one taller rectangle. Empty when nothing changed.
std::vector<PixelRect> ChangedRects(const std::uint8_t* before, const std::uint8_t* after,
                                    int width, int height);

// The screen a front end last showed, kept to find what the next one changes.
class ShownScreen {
 public:
  struct Change {
    // The first screen, or one of another size or number of colours than the last.
    bool newKind = false;
    // What differs from the last (see ChangedRects); the whole screen where `newKind`.
    std::vector<PixelRect> parts;
  };

  // Keeps `next` as the screen shown and says what changed.
  Change Take(const platform::ScreenState& next);
  bool Empty() const { return !hasScreen_; }
  // Its size, colours and pixels (the rest of it is not kept).
  const platform::ScreenState& Screen() const { return screen_; }

 private:
  platform::ScreenState screen_;
  bool hasScreen_ = false;
};

}  // namespace frontends
