// Rasterisation of lines and ellipse outlines, clipped to a pixel rectangle.
//
// Positions are whole pixel numbers held in long double, so that points far off the screen
// (a world point mapped from far outside the window) need no integer conversion. The work
// done is bounded by the size of the clip rectangle, never by the length of the figure.
// RasterLine and RasterEllipse are inline (raster.cpp says why).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform {

// The pixels a figure may touch: a rectangle, edges included.
struct ClipBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};

// Where the pixels go: one byte a pixel, row y starting at pixels + y * rowLength. The clip
// rectangle passed with it must lie within the picture.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  std::ptrdiff_t rowLength = 0;
  std::uint8_t colour = 0;
};

// A whole number within 2^53 of zero as an integer, through double (raster.cpp says why).
inline std::int64_t WholeToInteger(long double whole) {
  return static_cast<std::int64_t>(static_cast<double>(whole));
}

// The parts the two below choose from: lines with every end within 2^40 of the origin and
// any lines; ellipses with a centre within 2^30 and rx <= kSmallEllipseRadius, and any.
inline constexpr long double kFarLineLimit = 1099511627776.0L;     // 2^40
inline constexpr long double kSmallEllipseCentre = 1073741824.0L;  // 2^30
inline constexpr int kSmallEllipseRadius = 4096;
void RasterNearLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                    const ClipBox& clip, const PixelTarget& target);
void RasterFarLine(long double x1, long double y1, long double x2, long double y2,
                   const ClipBox& clip, const PixelTarget& target);
void RasterSmallEllipse(int cx, int cy, int rx, int aspect256, const ClipBox& clip,
                        const PixelTarget& target);
void RasterAnyEllipse(long double cx, long double cy, long double rx, int aspect256,
                      const ClipBox& clip, const PixelTarget& target);

// Sets the pixels of the line between two whole-pixel positions that lie in `clip`.
//
// The line has one pixel in every column between its ends (in every row when it is steeper
// than 45 degrees): the pixel nearest the exact line, and where two are equally near, the one
// on the side of the end with the larger column (row). Ends within 2^40 pixels of the origin
// are taken exactly: the pixel set does not depend on the order of the ends, and clipping
// never moves a pixel, the visible pixels being exactly those of the whole line. A line
// reaching beyond is first cut to that box in long double, its cut ends rounded to whole
// pixels (a horizontal or vertical line keeps its row or column exactly).
inline void RasterLine(long double x1, long double y1, long double x2, long double y2,
                       const ClipBox& clip, const PixelTarget& target) {
  if (std::fabs(x1) <= kFarLineLimit && std::fabs(y1) <= kFarLineLimit &&
      std::fabs(x2) <= kFarLineLimit && std::fabs(y2) <= kFarLineLimit) {
    RasterNearLine(WholeToInteger(x1), WholeToInteger(y1), WholeToInteger(x2), WholeToInteger(y2),
                   clip, target);
  } else {
    RasterFarLine(x1, y1, x2, y2, clip, target);
  }
}

// Sets the pixels of the ellipse outline around the whole-pixel centre (cx, cy) that lie in
// `clip`, with the whole horizontal semi-axis rx >= 0 and the vertical semi-axis
// ry = rx * aspect256 / 256, 1 <= aspect256 <= 256.
//
// The outline is the union of the pixel nearest the exact ellipse in every column it spans
// (row offset round(ry * sqrt(rx^2 - dx^2) / rx)) and in every row it spans (column offset
// round(rx * sqrt(ry^2 - dy^2) / ry), rows up to round(ry)), rounded to nearest, ties to even.
// That set is symmetric about both axes, closed and 8-connected: the rows fill in wherever
// the columns step by more than one. rx = 0 gives the centre pixel alone; ry < 0.5 gives the
// horizontal run from cx - rx to cx + rx.
inline void RasterEllipse(long double cx, long double cy, long double rx, int aspect256,
                          const ClipBox& clip, const PixelTarget& target) {
  if (rx <= kSmallEllipseRadius && std::fabs(cx) < kSmallEllipseCentre &&
      std::fabs(cy) < kSmallEllipseCentre) {
    RasterSmallEllipse(static_cast<int>(WholeToInteger(cx)), static_cast<int>(WholeToInteger(cy)),
                       static_cast<int>(WholeToInteger(rx)), aspect256, clip, target);
  } else {
    RasterAnyEllipse(cx, cy, rx, aspect256, clip, target);
  }
}

// The outline's offsets from its centre as defined above, in long double: the row offset in
// the column dx away (0 <= dx <= rx) and the column offset in the row dy away
// (0 <= dy <= round(ry)).
long double EllipseRowOffset(long double rx, long double ry, long double dx);
long double EllipseColumnOffset(long double rx, long double ry, long double dy);

// The same offsets for whole 1 <= rx <= kSmallEllipseRadius in integers, equal to the long
// double ones for every such input (raster.cpp says why): calls visit(d, offset) for
// d = first, ..., last in turn, with the row offsets of the columns d away (last <= rx), or
// with `rows` the column offsets of the rows d away (last <= round(ry)).
//
// Each offset is round(sqrt(q) / divisor): q = a^2 (rx^2 - d^2) and divisor 256 in the
// columns, q = (rx a)^2 - (256 d)^2 and divisor a in the rows (a = aspect256). It is at least
// k - 1/2 exactly when (divisor (2k - 1))^2 <= 4 q. As q shrinks with d, k steps down from
// above the largest offset; a tie, (divisor (2k - 1))^2 = 4 q, goes to the even one.
template <typename Visit>
void ForSmallEllipseOffsets(int rx, int aspect256, bool rows, int first, int last, Visit visit) {
  const std::int64_t a = aspect256;
  const std::int64_t r = rx;
  const std::int64_t divisor = rows ? a : 256;
  auto threshold = [divisor](std::int64_t k) {
    return (divisor * (2 * k - 1)) * (divisor * (2 * k - 1));
  };
  std::int64_t k = rows ? r + 1 : r * a / 256 + 1;  // above every offset: rx, ry
  for (std::int64_t d = first; d <= last; ++d) {
    const std::int64_t q =
        rows ? std::max<std::int64_t>(0, (r * a) * (r * a) - (256 * d) * (256 * d))
             : a * a * (r * r - d * d);
    while (k > 0 && threshold(k) > 4 * q) --k;
    const bool tie = k > 0 && threshold(k) == 4 * q;
    visit(static_cast<int>(d), static_cast<int>(tie && k % 2 == 1 ? k - 1 : k));
  }
}

// Lines with a run up to this step through their offsets in fixed point.
inline constexpr std::int64_t kFixedPointRun = (std::int64_t{1} << 15) - 1;

// The minor-axis offsets floor(q(t)), q(t) = (2 t rise + run) / (2 run), of a line's steps
// t = first, ..., last (0 <= rise <= run <= kFixedPointRun, 0 <= first <= last <= run): calls
// visit(t, offset) in turn, with no branch that depends on the line.
//
// q(t) is followed in fixed point with 31 fraction bits, q(first) and the slope rise / run each
// rounded up. The fraction of q(t) is a multiple of 1 / (2 run) below 1, and the fixed value
// exceeds q(t) by less than (run + 1) 2^-31 <= 1 / (2 run), so its floor is that of q(t).
// Fixed values stay below 2^47.
template <typename Visit>
void ForLineOffsets(std::int64_t run, std::int64_t rise, std::int64_t first, std::int64_t last,
                    Visit visit) {
  constexpr int kFractionBits = 31;  // 2^31 >= 2 kFixedPointRun (kFixedPointRun + 1)
  const std::int64_t twoRun = 2 * run;
  auto fixedCeiling = [](std::int64_t numerator, std::int64_t divisor) {
    return ((numerator << kFractionBits) + divisor - 1) / divisor;
  };
  // q(0) = 1/2 exactly, and a line mostly starts there.
  std::int64_t fixed = std::int64_t{1} << (kFractionBits - 1);
  if (first > 0) {
    const std::int64_t start = 2 * first * rise + run;
    fixed = (start / twoRun << kFractionBits) + fixedCeiling(start % twoRun, twoRun);
  }
  const std::int64_t slope = fixedCeiling(rise, run);
  for (std::int64_t t = first; t <= last; ++t) {
    visit(t, fixed >> kFractionBits);
    fixed += slope;
  }
}

}  // namespace platform
