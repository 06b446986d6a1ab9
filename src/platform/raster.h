// Rasterisation of lines and ellipse outlines, clipped to a pixel rectangle.
//
// Positions are whole pixel numbers held in long double, so that points far off the screen
// (a world point mapped from far outside the window) need no integer conversion. The work
// done is bounded by the size of the clip rectangle, never by the length of the figure.
#pragma once

#include <functional>

namespace platform {

// A rectangle of pixels, edges included.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};

using PixelVisitor = std::function<void(int x, int y)>;

// Visits the pixels of the line between two whole-pixel positions that lie in `clip`.
//
// The line has one pixel in every column between its ends (in every row when it is steeper
// than 45 degrees): the pixel nearest the exact line, and where two are equally near, the one
// on the side of the end with the larger column (row). Ends within 2^40 pixels of the origin
// are taken exactly: the pixel set does not depend on the order of the ends, and clipping
// never moves a pixel, the visible pixels being exactly those of the whole line. A line
// reaching beyond is first cut to that box in long double, its cut ends rounded to whole
// pixels (a horizontal or vertical line keeps its row or column exactly).
void RasterLine(long double x1, long double y1, long double x2, long double y2,
                const PixelRect& clip, const PixelVisitor& visit);

// Visits the pixels of the ellipse outline around the whole-pixel centre (cx, cy) that lie in
// `clip`, with the whole horizontal semi-axis rx >= 0 and the vertical semi-axis ry >= 0.
//
// The outline is the union of the pixel nearest the exact ellipse in every column it spans
// (row offset round(ry * sqrt(rx^2 - dx^2) / rx)) and in every row it spans (column offset
// round(rx * sqrt(ry^2 - dy^2) / ry), rows up to round(ry)), rounded to nearest, ties to even.
// That set is symmetric about both axes, closed and 8-connected: the rows fill in wherever
// the columns step by more than one. rx = 0 gives the centre pixel alone; ry < 0.5 gives the
// horizontal run from cx - rx to cx + rx. A pixel may be visited more than once.
void RasterEllipse(long double cx, long double cy, long double rx, long double ry,
                   const PixelRect& clip, const PixelVisitor& visit);

}  // namespace platform
