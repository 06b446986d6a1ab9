// Screen modes, viewport, world window and drawing. Colours are palette numbers; an omitted
// colour is the current text colour. Drawing is clipped to the viewport.
//
// Drawing raises 5 in the start text mode and for a negative colour; in the 16-colour modes
// numbers above 15 draw as 15, in the two-colour modes every number but 0 draws as 1. A
// coordinate that is not finite raises 6. Lines and ellipse outlines are rasterised as
// platform/raster.h describes.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Switches mode and clears: whole-screen viewport, no window, default colour, cursor at 1,1.
// Raises 5 for a mode the adapter lacks.
void SetScreenMode(int mode);

// Text columns and rows; raises 5 for a size the mode cannot show.
void SetTextSize(int columns, int rows);

// Pixel corners in either order, edges included; raises 5 when off the screen or in the start
// text mode. Keeps the world window, which then maps onto the new viewport.
void SetViewport(int left, int top, int right, int bottom);
void ResetViewport();

// Raises 5 when x1 == x2 or y1 == y2 and in the start text mode. The smaller x maps to the left,
// the smaller y to the bottom.
void SetWorldWindow(float x1, float y1, float x2, float y2);

// With a viewport: fills it with colour 0, cursor kept. Else clears all, cursor to 1,1.
void ClearScreen();

// A world point mapped to the screen as the calls below map theirs: whole pixels, in long
// double, as a point far outside the window may lie beyond every integer. Figures that meet at
// a point can share one mapping; the calls taking one draw exactly what their float forms draw,
// and raise the same errors in the same order. A coordinate that is not finite maps to one that
// is not finite either, which those calls refuse.
struct ScreenPoint {
  long double x;
  long double y;
  // Whether both lie within 2^30 pixels of the origin, as every point near the screen does. They
  // are then held as integers too.
  bool near;
  std::int64_t nearX;
  std::int64_t nearY;
};
ScreenPoint MapToScreen(float x, float y);
// DrawCircle's horizontal radius in whole pixels; a negative radius comes back as it is. Held
// as an int too where the integer outline takes it, from 0 to 4096 pixels; else that is -1.
struct ScreenRadius {
  long double pixels;
  int smallPixels;
};
ScreenRadius CircleRadiusOnScreen(float radius);

void DrawLine(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void DrawLine(const ScreenPoint& from, const ScreenPoint& to, int colour);
void DrawBox(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void FillBox(float x1, float y1, float x2, float y2, std::optional<int> colour = {});
void PlotPoint(float x, float y, std::optional<int> colour = {});
void PlotPoint(const ScreenPoint& point, int colour);
// Outline with the horizontal radius radius * (w - 1) / (xmax - xmin) rounded to whole pixels
// (the radius itself without a window) and the vertical radius that times the mode's circle
// aspect. Raises 5 for a negative radius.
void DrawCircle(float x, float y, float radius, std::optional<int> colour = {});
void DrawCircle(const ScreenPoint& centre, const ScreenRadius& radius, int colour);

}  // namespace platform
