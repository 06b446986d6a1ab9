// Lines: the pixel in step t along the major axis lies floor((2 t rise + run) / (2 run)) off
// the first end along the minor axis (run = major extent, rise = minor extent). That offset
// never decreases with t, so the steps whose pixel lies in the clip rectangle form one range,
// found directly by two divisions; only that range is walked, with the usual Bresenham
// remainder. Intermediates reach about 2^84 for ends near the 2^40 limit, hence 128 bits.
//
// Ellipses: the column and row passes each walk only the clip rectangle's columns and rows
// that the ellipse spans, so a huge ellipse around a far centre costs no more than a small one.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

__extension__ typedef __int128 Int128;

constexpr long double kFarLimit = 1099511627776.0L;  // 2^40

bool WithinFarLimit(long double v) {
  return v >= -kFarLimit && v <= kFarLimit;
}

// Smallest integer >= n / d for d > 0.
Int128 CeilDiv(Int128 n, Int128 d) {
  return n / d + (n % d > 0 ? 1 : 0);
}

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
  if (!keep(-dx, x1 + kFarLimit, 0, -kFarLimit) || !keep(dx, kFarLimit - x1, 0, kFarLimit) ||
      !keep(-dy, y1 + kFarLimit, 1, -kFarLimit) || !keep(dy, kFarLimit - y1, 1, kFarLimit)) {
    return false;
  }
  const long double startX = x1;
  const long double startY = y1;
  const long double endX = x2;
  const long double endY = y2;
  auto place = [&](const Cut& cut, long double& x, long double& y) {
    x = cut.axis == 0 ? cut.edge : (1 - cut.s) * startX + cut.s * endX;
    y = cut.axis == 1 ? cut.edge : (1 - cut.s) * startY + cut.s * endY;
    x = std::clamp(std::rintl(x), -kFarLimit, kFarLimit);
    y = std::clamp(std::rintl(y), -kFarLimit, kFarLimit);
  };
  place(first, x1, y1);
  place(last, x2, y2);
  return true;
}

void RasterWholeLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                     const PixelRect& clip, const PixelVisitor& visit) {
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
  auto emit = [&](std::int64_t u, std::int64_t v) {
    if (steep) {
      visit(static_cast<int>(v), static_cast<int>(u));
    } else {
      visit(static_cast<int>(u), static_cast<int>(v));
    }
  };

  const std::int64_t run = u2 - u1;
  if (run == 0) {
    if (u1 >= uLow && u1 <= uHigh && v1 >= vLow && v1 <= vHigh) emit(u1, v1);
    return;
  }
  const std::int64_t rise = std::llabs(v2 - v1);
  const std::int64_t sign = v2 < v1 ? -1 : 1;
  // The minor offsets the clip allows, as distances from v1 towards v2.
  const std::int64_t offsetLow = sign > 0 ? vLow - v1 : v1 - vHigh;
  const std::int64_t offsetHigh = sign > 0 ? vHigh - v1 : v1 - vLow;
  if (offsetHigh < 0 || offsetLow > rise) return;

  Int128 tFirst = std::max<std::int64_t>(0, uLow - u1);
  Int128 tLast = std::min<std::int64_t>(run, uHigh - u1);
  if (rise > 0) {
    // offset(t) >= k  <=>  2 t rise >= 2 run k - run;
    // offset(t) <= k  <=>  2 t rise < 2 run k + run.
    const Int128 twoRun = Int128{2} * run;
    const Int128 twoRise = Int128{2} * rise;
    tFirst = std::max(tFirst, CeilDiv(twoRun * offsetLow - run, twoRise));
    tLast = std::min(tLast, CeilDiv(twoRun * offsetHigh + run, twoRise) - 1);
  }  // with rise 0 every offset is 0, which the test above found allowed
  if (tFirst > tLast) return;

  const std::int64_t twoRun = 2 * run;
  const Int128 numerator = Int128{2} * tFirst * rise + run;
  std::int64_t offset = static_cast<std::int64_t>(numerator / twoRun);
  std::int64_t remainder = static_cast<std::int64_t>(numerator % twoRun);
  for (auto t = static_cast<std::int64_t>(tFirst); t <= static_cast<std::int64_t>(tLast); ++t) {
    emit(u1 + t, v1 + sign * offset);
    remainder += 2 * rise;
    if (remainder >= twoRun) {
      remainder -= twoRun;
      ++offset;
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

}  // namespace

void RasterLine(long double x1, long double y1, long double x2, long double y2,
                const PixelRect& clip, const PixelVisitor& visit) {
  if (!(WithinFarLimit(x1) && WithinFarLimit(y1) && WithinFarLimit(x2) && WithinFarLimit(y2)) &&
      !CutToFarBox(x1, y1, x2, y2)) {
    return;
  }
  RasterWholeLine(static_cast<std::int64_t>(x1), static_cast<std::int64_t>(y1),
                  static_cast<std::int64_t>(x2), static_cast<std::int64_t>(y2), clip, visit);
}

void RasterEllipse(long double cx, long double cy, long double rx, long double ry,
                   const PixelRect& clip, const PixelVisitor& visit) {
  auto visitRow = [&](int x, long double y) {
    if (y >= clip.top && y <= clip.bottom) visit(x, static_cast<int>(y));
  };
  auto visitColumn = [&](long double x, int y) {
    if (x >= clip.left && x <= clip.right) visit(static_cast<int>(x), y);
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
      const long double dx = std::fabs(x - cx);
      const long double dy = std::rintl(ry * std::sqrt(std::max(0.0L, (rx - dx) * (rx + dx))) / rx);
      visitRow(x, cy - dy);
      visitRow(x, cy + dy);
    }
  }
  // Rows: the nearest column left and right of the centre.
  const long double ryWhole = std::rintl(ry);
  if (ClampedRange(cy - ryWhole, cy + ryWhole, clip.top, clip.bottom, first, last)) {
    for (int y = first; y <= last; ++y) {
      const long double dy = std::fabs(y - cy);
      const long double dx = std::rintl(rx * std::sqrt(std::max(0.0L, (ry - dy) * (ry + dy))) / ry);
      visitColumn(cx - dx, y);
      visitColumn(cx + dx, y);
    }
  }
}

}  // namespace platform
