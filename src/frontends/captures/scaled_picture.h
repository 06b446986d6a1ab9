// The screen as a 4:3 picture, for slides and recordings and for every front end's display:
// each picture pixel taken whole from one screen pixel, so that every colour stays the
// palette's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontends/common/pixel_format.h"
#include "frontends/common/pixel_rect.h"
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

// A picture of the screen of any size: along each axis the screen's pixels are repeated as
// evenly as they go into the picture's (where the picture is smaller, some fall out). Picture
// pixel i along an axis of n screen pixels and m picture pixels shows screen pixel
// floor(i * n / m).
struct PictureSize {
  int width = 0;
  int height = 0;
};

// The picture pixels of a `size` picture of a `screenWidth` x `screenHeight` screen that show
// any pixel of the screen's `part`; empty where all of them fall out.
PixelRect PictureAreaOf(int screenWidth, int screenHeight, PictureSize size, const PixelRect& part);

// Writes `area` (inside the `size` picture of `shown`) in the standard palette's numbers: its
// first pixel at `out`, its rows `stride` pixels apart.
void ScalePictureArea(const platform::ScreenState& shown, PictureSize size, const PixelRect& area,
                      std::uint8_t* out, std::ptrdiff_t stride);

// The same as pixels of `format`, in the standard palette's colours.
void ScalePictureArea(const platform::ScreenState& shown, PictureSize size, const PixelRect& area,
                      const PixelFormat& format, std::uint32_t* out, std::ptrdiff_t stride);

// `shown` as a (scale x 640) x (scale x 480) picture (scale from kMinPictureScale to
// kMaxPictureScale): at scale 1 some of the 720 columns of the monochrome mode fall out.
// Reuses `out`'s storage.
void ScalePicture(const platform::ScreenState& shown, int scale, Picture& out);

}  // namespace frontends
