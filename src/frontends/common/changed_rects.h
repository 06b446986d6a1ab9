// What changed between two pictures of the screen, so that a front end redraws and sends only
// that: a frame of the animation changes a few thousand of the 307200 pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "frontends/common/pixel_rect.h"

namespace frontends {

// Rectangles, none overlapping, that hold every pixel where `before` and `after` differ (both
// `width` x `height` pixels, row by row). They are made of whole tiles of 16 x 8 pixels (cut at
// the screen's edges): adjacent changed tiles of a row of tiles make one rectangle, and equal
// ones of consecutive rows one taller rectangle. Empty when nothing changed.
std::vector<PixelRect> ChangedRects(const std::uint8_t* before, const std::uint8_t* after,
                                    int width, int height);

}  // namespace frontends
