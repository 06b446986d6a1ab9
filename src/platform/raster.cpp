// Lines: the pixel in step t along the major axis lies floor((2 t rise + run) / (2 run)) off
// the first end along the minor axis (run = major extent, rise = minor extent). That offset
// never decreases with t, so the steps whose pixel lies in the clip rectangle form one range,
// found directly by two divisions; only that range is walked, in fixed point (raster.h) or,
// for longer runs, with the usual Bresenham remainder. Intermediates reach about 2^84 for ends near
// the 2^40 limit, hence 128 bits; ends within 2^30 keep them below 2^63, and the same steps run in
// 64 bits.
//
// Ellipses: the column and row passes each walk only the clip rectangle's columns and rows
// that the ellipse spans, so a huge ellipse around a far centre costs no more than a small one.
//
// Small ellipses step through their offsets in integers (raster.h), which gives the exact
// rounding of the exact offset. The long double offsets round to the same: for whole
// rx <= 4096 and ry = rx a / 256 (1 <= a <= 256) every difference and product in them is a
// multiple of 2^-16 below 2^26, exact, and the exact offsets are v = a sqrt(N) / 256 in the
// columns (N = rx^2 - dx^2) and w = sqrt(P) / a in the rows (P = (rx a)^2 - (256 dy)^2).
// Where v is a half-integer the root is whole and every step is exact: the same tie, rounded
// to even; w is never one (2 sqrt(P) = a (2k + 1) has no solution). Elsewhere v^2 - (k + 1/2)^2
// is a nonzero multiple of 2^-16 (w^2 - (k + 1/2)^2 one of 1 / (4 a^2) >= 2^-18), so with
// v, w <= rx each lies more than 2^-32 from every half-integer, while the three roundings in
// long double move it by less than 2^-50. A test compares every offset of all four screen
// aspects.
//
// Speed: RasterLine and RasterEllipse are inline so that they hand the usual figures, near the
// screen, to integer code at once, without passing long doubles through memory. Whole numbers
// go to integers through double (WholeToInteger): the plain conversion from long double
// switches the x87 rounding mode twice, which costs more than drawing a few pixels. Short lines
// step in fixed point (ForLineOffsets) because Bresenham's remainder takes its branch at random
// for a line that moves, and a mispredicted branch a pixel costs more than the pixel.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {
namespace {

__extension__ typedef __int128 Int128;

// Cuts the segment to the box [-2^40, 2^40]^2 (Liang-Barsky) and rounds the cut ends to whole
// pixels. False when the segment misses the box, which holds the whole screen. A cut end lies
// exactly on the box edge that cut it, and its other coordinate is interpolated from both ends
// by weight, so that a horizontal or vertical line keeps its row or column exactly however far
// its ends lie.
bool CutToFarBox(long double& x1, long double& y1, long double& x2, long double& y2) {
  struct Cut {
    long double s;
    int axis;  // 0: on a vertical edge, 1: on a horizontal edge, -1: not cut
    long double edge;
  };
  const long double dx = x2 - x1;
  const long double dy = y2 - y1;
  Cut first{0, -1, 0};
  Cut last{1, -1, 0};
  // Keeps the part of the segment where p * s <= q; the bound lies on `edge` of `axis`.
  auto keep = [&](long double p, long double q, int axis, long double edge) {
    if (p == 0) return q >= 0;
    const long double s = q / p;
    if (p < 0 && s > first.s) first = {s, axis, edge};
    if (p > 0 && s < last.s) last = {s, axis, edge};
    return first.s <= last.s;
  };
  if (!keep(-dx, x1 + kFarLineLimit, 0, -kFarLineLimit) ||
      !keep(dx, kFarLineLimit - x1, 0, kFarLineLimit) ||
      !keep(-dy, y1 + kFarLineLimit, 1, -kFarLineLimit) ||
      !keep(dy, kFarLineLimit - y1, 1, kFarLineLimit)) {
    return false;
  }
  const long double startX = x1;
  const long double startY = y1;
  const long double endX = x2;
  const long double endY = y2;
  auto place = [&](const Cut& cut, long double& x, long double& y) {
    x = cut.axis == 0 ? cut.edge : (1 - cut.s) * startX + cut.s * endX;
    y = cut.axis == 1 ? cut.edge : (1 - cut.s) * startY + cut.s * endY;
    x = std::clamp(std::rintl(x), -kFarLineLimit, kFarLineLimit);
    y = std::clamp(std::rintl(y), -kFarLineLimit, kFarLineLimit);
  };
  place(first, x1, y1);
  place(last, x2, y2);
  return true;
}

// Lines with every end within 2^30 of the origin keep every intermediate below 2^63.
constexpr std::int64_t kNearLimit = std::int64_t{1} << 30;

bool Near(std::int64_t v) {
  return v > -kNearLimit && v < kNearLimit;
}

// Smallest integer >= n / d for d > 0.
template <typename Wide>
Wide CeilDiv(Wide n, Wide d) {
  return n / d + (n % d > 0 ? 1 : 0);
}

// Wide: an integer type that holds 2 * run * (rise + clip extent), as the bounds need.
// Clip and target come by value: the compiler then knows the pixel writes leave them alone.
template <typename Wide>
void RasterWholeLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     const ClipBox clip, const PixelTarget target) {
  const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
  // (u, v): major and minor axis; u grows from the first end to the second.
  std::int64_t u1 = steep ? y1 : x1;
  std::int64_t v1 = steep ? x1 : y1;
  std::int64_t u2 = steep ? y2 : x2;
  std::int64_t v2 = steep ? x2 : y2;
  if (u2 < u1) {
    std::swap(u1, u2);
    std::swap(v1, v2);
  }
  const std::int64_t uLow = steep ? clip.top : clip.left;
  const std::int64_t uHigh = steep ? clip.bottom : clip.right;
  const std::int64_t vLow = steep ? clip.left : clip.top;
  const std::int64_t vHigh = steep ? clip.right : clip.bottom;
  auto index = [&](std::int64_t u, std::int64_t v) {
    return steep ? u * target.rowLength + v : v * target.rowLength + u;
  };

  const std::int64_t run = u2 - u1;
  if (run == 0) {
    if (u1 >= uLow && u1 <= uHigh && v1 >= vLow && v1 <= vHigh) {
      target.pixels[index(u1, v1)] = target.colour;
    }
    return;
  }
  const std::int64_t rise = std::llabs(v2 - v1);
  const std::int64_t sign = v2 < v1 ? -1 : 1;
  // The minor offsets the clip allows, as distances from v1 towards v2.
  const std::int64_t offsetLow = sign > 0 ? vLow - v1 : v1 - vHigh;
  const std::int64_t offsetHigh = sign > 0 ? vHigh - v1 : v1 - vLow;
  if (offsetHigh < 0 || offsetLow > rise) return;

  Wide tFirst = std::max<std::int64_t>(0, uLow - u1);
  Wide tLast = std::min<std::int64_t>(run, uHigh - u1);
  // offset(t) >= k  <=>  2 t rise >= 2 run k - run;
  // offset(t) <= k  <=>  2 t rise < 2 run k + run.
  // A bound the offsets 0 to rise all meet cannot narrow the steps, and is skipped.
  const Wide twoRun = Wide{2} * run;
  const Wide twoRise = Wide{2} * rise;
  if (offsetLow > 0) tFirst = std::max(tFirst, CeilDiv(twoRun * offsetLow - run, twoRise));
  if (offsetHigh < rise) tLast = std::min(tLast, CeilDiv(twoRun * offsetHigh + run, twoRise) - 1);
  if (tFirst > tLast) return;

  const auto first = static_cast<std::int64_t>(tFirst);
  const auto last = static_cast<std::int64_t>(tLast);
  const std::int64_t uStep = index(1, 0) - index(0, 0);
  const std::int64_t vStep = sign * (index(0, 1) - index(0, 0));
  if (run <= kFixedPointRun) {
    // The step's place with no offset yet, which may lie off the screen.
    std::int64_t at = index(u1 + first, v1);
    ForLineOffsets(run, rise, first, last, [&](std::int64_t, std::int64_t stepOffset) {
      target.pixels[at + stepOffset * vStep] = target.colour;
      at += uStep;
    });
    return;
  }
  std::int64_t offset = 0;
  std::int64_t remainder = run;
  if (tFirst > 0) {
    const Wide numerator = Wide{2} * tFirst * rise + run;
    offset = static_cast<std::int64_t>(numerator / twoRun);
    remainder = static_cast<std::int64_t>(numerator % twoRun);
  }
  std::int64_t at = index(u1 + first, v1 + sign * offset);
  for (std::int64_t t = first; t <= last; ++t) {
    target.pixels[at] = target.colour;
    at += uStep;
    remainder += 2 * rise;
    if (remainder >= 2 * run) {
      remainder -= 2 * run;
      at += vStep;
    }
  }
}

// The whole numbers from max(low, limitLow) to min(high, limitHigh), as ints.
bool ClampedRange(long double low, long double high, int limitLow, int limitHigh, int& first,
                  int& last) {
  const long double from = std::max<long double>(std::ceil(low), limitLow);
  const long double to = std::min<long double>(std::floor(high), limitHigh);
  if (from > to) return false;
  first = static_cast<int>(from);
  last = static_cast<int>(to);
  return true;
}

// A range of d from 0 to reach that holds every d for which centre - d or centre + d lies in
// [low, high], and little else.
struct MirroredSteps {
  int first;
  int last;
};

MirroredSteps StepsInto(int centre, int reach, int low, int high) {
  return {std::max(0, std::min(low - centre, centre - high)),
          std::min(reach, std::max(high - centre, centre - low))};
}

// Each offset taken once for its four mirror images, each image kept where it lies in the clip
// rectangle. Clip and target come by value: the compiler then knows the pixel writes leave
// them alone.
void RasterMirroredEllipse(int cx, int cy, int rx, int aspect256, int ryWhole, const ClipBox clip,
                           const PixelTarget target) {
  auto putFour = [&](int dx, int dy) {
    for (const int x : {cx - dx, cx + dx}) {
      for (const int y : {cy - dy, cy + dy}) {
        if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) {
          target.pixels[static_cast<std::ptrdiff_t>(y) * target.rowLength + x] = target.colour;
        }
      }
    }
  };
  const MirroredSteps columns = StepsInto(cx, rx, clip.left, clip.right);
  ForSmallEllipseOffsets(rx, aspect256, false, columns.first, columns.last, putFour);
  const MirroredSteps rows = StepsInto(cy, ryWhole, clip.top, clip.bottom);
  ForSmallEllipseOffsets(rx, aspect256, true, rows.first, rows.last,
                         [&](int dy, int dx) { putFour(dx, dy); });
}

// The pixels of a small outline wholly inside the clip rectangle, as offsets from its centre
// in the target, each once. They are found for one shape and kept while the shapes drawn
// repeat it, as a run's bobs do: one radius, one aspect, one screen.
class InsideOutline {
 public:
  const std::vector<std::ptrdiff_t>& Offsets(int rx, int aspect256, int ryWhole,
                                             std::ptrdiff_t rowLength) {
    if (rx != rx_ || aspect256 != aspect256_ || rowLength != rowLength_) {
      rx_ = rx;
      aspect256_ = aspect256;
      rowLength_ = rowLength;
      offsets_.clear();
      auto putFour = [&](int dx, int dy) {
        for (const std::ptrdiff_t x : {-dx, dx}) {
          for (const std::ptrdiff_t y : {-dy, dy}) offsets_.push_back(y * rowLength + x);
        }
      };
      ForSmallEllipseOffsets(rx, aspect256, false, 0, rx, putFour);
      ForSmallEllipseOffsets(rx, aspect256, true, 0, ryWhole,
                             [&](int dy, int dx) { putFour(dx, dy); });
      std::sort(offsets_.begin(), offsets_.end());
      offsets_.erase(std::unique(offsets_.begin(), offsets_.end()), offsets_.end());
    }
    return offsets_;
  }

 private:
  int rx_ = -1;
  int aspect256_ = 0;
  std::ptrdiff_t rowLength_ = 0;
  std::vector<std::ptrdiff_t> offsets_;
};

InsideOutline insideOutline;

}  // namespace

void RasterNearLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                    const ClipBox& clip, const PixelTarget& target) {
  if (Near(x1) && Near(y1) && Near(x2) && Near(y2)) {
    RasterWholeLine<std::int64_t>(x1, y1, x2, y2, clip, target);
  } else {
    RasterWholeLine<Int128>(x1, y1, x2, y2, clip, target);
  }
}

void RasterFarLine(long double x1, long double y1, long double x2, long double y2,
                   const ClipBox& clip, const PixelTarget& target) {
  if (CutToFarBox(x1, y1, x2, y2)) {
    RasterNearLine(WholeToInteger(x1), WholeToInteger(y1), WholeToInteger(x2), WholeToInteger(y2),
                   clip, target);
  }
}

void RasterSmallEllipse(int cx, int cy, int rx, int aspect256, const ClipBox& clip,
                        const PixelTarget& target) {
  if (rx == 0) {
    if (cx >= clip.left && cx <= clip.right && cy >= clip.top && cy <= clip.bottom) {
      target.pixels[static_cast<std::ptrdiff_t>(cy) * target.rowLength + cx] = target.colour;
    }
    return;
  }
  // ry is exact in double, so this is its rounding in long double too.
  const auto ryWhole = static_cast<int>(std::rint(rx * aspect256 / 256.0));
  if (cx - rx >= clip.left && cx + rx <= clip.right && cy - ryWhole >= clip.top &&
      cy + ryWhole <= clip.bottom) {
    std::uint8_t* const centre =
        target.pixels + static_cast<std::ptrdiff_t>(cy) * target.rowLength + cx;
    for (const std::ptrdiff_t offset :
         insideOutline.Offsets(rx, aspect256, ryWhole, target.rowLength)) {
      centre[offset] = target.colour;
    }
  } else {
    RasterMirroredEllipse(cx, cy, rx, aspect256, ryWhole, clip, target);
  }
}

void RasterAnyEllipse(long double cx, long double cy, long double rx, int aspect256,
                      const ClipBox& clip, const PixelTarget& target) {
  const long double ry = rx * aspect256 / 256;
  auto put = [&](int x, int y) {
    target.pixels[static_cast<std::ptrdiff_t>(y) * target.rowLength + x] = target.colour;
  };
  auto visitRow = [&](int x, long double y) {
    if (y >= clip.top && y <= clip.bottom) put(x, static_cast<int>(y));
  };
  auto visitColumn = [&](long double x, int y) {
    if (x >= clip.left && x <= clip.right) put(static_cast<int>(x), y);
  };
  int first = 0;
  int last = 0;
  if (rx == 0) {
    if (ClampedRange(cx, cx, clip.left, clip.right, first, last)) visitRow(first, cy);
    return;
  }
  // Columns: the nearest row above and below the centre.
  if (ClampedRange(cx - rx, cx + rx, clip.left, clip.right, first, last)) {
    for (int x = first; x <= last; ++x) {
      const long double dy = EllipseRowOffset(rx, ry, std::fabs(x - cx));
      visitRow(x, cy - dy);
      visitRow(x, cy + dy);
    }
  }
  // Rows: the nearest column left and right of the centre.
  const long double ryWhole = std::rintl(ry);
  if (ClampedRange(cy - ryWhole, cy + ryWhole, clip.top, clip.bottom, first, last)) {
    for (int y = first; y <= last; ++y) {
      const long double dx = EllipseColumnOffset(rx, ry, std::fabs(y - cy));
      visitColumn(cx - dx, y);
      visitColumn(cx + dx, y);
    }
  }
}

long double EllipseRowOffset(long double rx, long double ry, long double dx) {
  return std::rintl(ry * std::sqrt(std::max(0.0L, (rx - dx) * (rx + dx))) / rx);
}

long double EllipseColumnOffset(long double rx, long double ry, long double dy) {
  return std::rintl(rx * std::sqrt(std::max(0.0L, (ry - dy) * (ry + dy))) / ry);
}

}  // namespace platform
