// The screen as a 4:3 picture for slides and recordings: N times 640 x 480 pixels, each taken
// whole from one screen pixel, so that every colour stays the palette's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace frontends {

inline constexpr int kMinPictureScale = 1;
inline constexpr int kMaxPictureScale = 8;

// Pixels as numbers of the standard 16-colour palette (on a two-colour screen the foreground
// is 15, white), row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// `shown` as a (scale x 640) x (scale x 480) picture (scale from kMinPictureScale to
// kMaxPictureScale): the rows of the screen, and the columns of a screen not 640 wide, are
// repeated as evenly as they go into the picture's (at scale 1 some of the 720 columns of the
// monochrome mode fall out). Reuses `out`'s storage.
void ScalePicture(const platform::ScreenState& shown, int scale, Picture& out);

}  // namespace frontends
