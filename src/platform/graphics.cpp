// Viewport, world window and the drawing primitives on the virtual screen.
//
// World points are mapped in long double from the float inputs and rounded to nearest, ties
// to even, and stay in long double: a point far outside the window is clipped, never
// converted to an integer that cannot hold it.
//
// Speed: a mapping shared by the figures that meet at a point (a bob's rods, outline and centre)
// saves its long double divisions, and points near the screen carry their pixels as integers
// too, so that drawing them reloads no long doubles, whose way through memory costs more than
// drawing a few pixels.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/errors.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "platform/text_cells.h"

namespace platform {
namespace {

void RequireGraphicsMode() {
  if (screen.mode == kStartTextMode) RaiseError(kIllegalFunctionCall);
}

int ColourOrDefault(std::optional<int> colour) {
  return colour.value_or(screen.textColour);
}

std::uint8_t PaletteNumber(int number) {
  if (number < 0) RaiseError(kIllegalFunctionCall);
  if (screen.colours == 2) return number == 0 ? 0 : 1;
  return static_cast<std::uint8_t>(std::min(number, 15));
}

ClipBox Viewport() {
  return {screen.viewLeft, screen.viewTop, screen.viewRight, screen.viewBottom};
}

// The mapping is inline, as is FillClipped: passing long doubles through memory costs more
// than the arithmetic.

// A coordinate that is not finite cannot be drawn and overflows. The calls check this where
// they map, after their own checks, so that the errors come in the same order.
inline void RequireFinite(long double coordinate) {
  if (!std::isfinite(coordinate)) RaiseError(kOverflow);
}

inline long double MapX(float x) {
  if (!screen.windowSet) return screen.viewLeft + std::rintl(x);
  const long double span = screen.viewRight - screen.viewLeft;  // w - 1
  return screen.viewLeft + std::rintl((static_cast<long double>(x) - screen.xMin) * span /
                                      (static_cast<long double>(screen.xMax) - screen.xMin));
}

inline long double MapY(float y) {
  if (!screen.windowSet) return screen.viewTop + std::rintl(y);
  const long double span = screen.viewBottom - screen.viewTop;  // h - 1
  return screen.viewTop + std::rintl((static_cast<long double>(screen.yMax) - y) * span /
                                     (static_cast<long double>(screen.yMax) - screen.yMin));
}

// Near enough for the integer paths of lines, outlines and points (raster.h).
constexpr long double kNearPixels = kSmallEllipseCentre;

inline void RequireFinite(const ScreenPoint& point) {
  RequireFinite(point.x);
  RequireFinite(point.y);
}

PixelTarget Target(std::uint8_t colour) {
  return {screen.pixels.data(), screen.width, colour};
}

// Fills the part of the rectangle (edges included, left <= right, top <= bottom) that lies
// in the viewport.
inline void FillClipped(long double left, long double top, long double right, long double bottom,
                        std::uint8_t colour) {
  const long double fromX = std::max<long double>(left, screen.viewLeft);
  const long double toX = std::min<long double>(right, screen.viewRight);
  const long double fromY = std::max<long double>(top, screen.viewTop);
  const long double toY = std::min<long double>(bottom, screen.viewBottom);
  if (fromX > toX || fromY > toY) return;
  const std::int64_t first = WholeToInteger(fromX);
  const std::int64_t last = WholeToInteger(toX);
  for (std::int64_t y = WholeToInteger(fromY); y <= WholeToInteger(toY); ++y) {
    const auto row = screen.pixels.begin() + y * screen.width;
    std::fill(row + first, row + last + 1, colour);
  }
  ForgetPrintedCells(static_cast<int>(first), static_cast<int>(WholeToInteger(fromY)),
                     static_cast<int>(last), static_cast<int>(WholeToInteger(toY)));
}

struct MappedCorners {
  long double left;
  long double top;
  long double right;
  long double bottom;
};

MappedCorners MapCorners(float x1, float y1, float x2, float y2) {
  const ScreenPoint a = MapToScreen(x1, y1);
  const ScreenPoint b = MapToScreen(x2, y2);
  RequireFinite(a);
  RequireFinite(b);
  const long double ax = a.x;
  const long double ay = a.y;
  const long double bx = b.x;
  const long double by = b.y;
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

}  // namespace

void SetViewport(int left, int top, int right, int bottom) {
  RequireGraphicsMode();
  auto onScreen = [](int x, int y) {
    return x >= 0 && x < screen.width && y >= 0 && y < screen.height;
  };
  if (!onScreen(left, top) || !onScreen(right, bottom)) RaiseError(kIllegalFunctionCall);
  screen.viewportSet = true;
  screen.viewLeft = std::min(left, right);
  screen.viewRight = std::max(left, right);
  screen.viewTop = std::min(top, bottom);
  screen.viewBottom = std::max(top, bottom);
}

void ResetViewport() {
  screen.viewportSet = false;
  screen.viewLeft = 0;
  screen.viewTop = 0;
  screen.viewRight = screen.width - 1;
  screen.viewBottom = screen.height - 1;
}

void SetWorldWindow(float x1, float y1, float x2, float y2) {
  RequireGraphicsMode();
  if (x1 == x2 || y1 == y2) RaiseError(kIllegalFunctionCall);
  screen.windowSet = true;
  screen.xMin = std::min(x1, x2);
  screen.xMax = std::max(x1, x2);
  screen.yMin = std::min(y1, y2);
  screen.yMax = std::max(y1, y2);
}

void ClearScreen() {
  if (screen.viewportSet) {
    FillClipped(screen.viewLeft, screen.viewTop, screen.viewRight, screen.viewBottom, 0);
  } else {
    std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
    std::fill(screen.printed.begin(), screen.printed.end(), ' ');
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
  }
  ++screen.generation;
}

ScreenPoint MapToScreen(float x, float y) {
  ScreenPoint point{MapX(x), MapY(y), false, 0, 0};
  if (std::fabs(point.x) < kNearPixels && std::fabs(point.y) < kNearPixels) {
    point.near = true;
    point.nearX = WholeToInteger(point.x);
    point.nearY = WholeToInteger(point.y);
  }
  return point;
}

ScreenRadius CircleRadiusOnScreen(float radius) {
  // Rounding could turn a small negative radius into -0, which draws.
  if (radius < 0) return {radius, -1};
  const long double pixels =
      screen.windowSet
          ? std::rintl(radius * static_cast<long double>(screen.viewRight - screen.viewLeft) /
                       (static_cast<long double>(screen.xMax) - screen.xMin))
          : std::rintl(radius);
  return {pixels, pixels <= kSmallEllipseRadius ? static_cast<int>(WholeToInteger(pixels)) : -1};
}

void DrawLine(float x1, float y1, float x2, float y2, std::optional<int> colour) {
  DrawLine(MapToScreen(x1, y1), MapToScreen(x2, y2), ColourOrDefault(colour));
}

void DrawLine(const ScreenPoint& from, const ScreenPoint& to, int colour) {
  RequireGraphicsMode();
  const std::uint8_t number = PaletteNumber(colour);
  if (from.near && to.near) {
    RasterNearLine(from.nearX, from.nearY, to.nearX, to.nearY, Viewport(), Target(number));
  } else {
    RequireFinite(from);
    RequireFinite(to);
    RasterLine(from.x, from.y, to.x, to.y, Viewport(), Target(number));
  }
  ++screen.generation;
}

void DrawBox(float x1, float y1, float x2, float y2, std::optional<int> colour) {
  RequireGraphicsMode();
  const std::uint8_t number = PaletteNumber(ColourOrDefault(colour));
  const MappedCorners box = MapCorners(x1, y1, x2, y2);
  FillClipped(box.left, box.top, box.right, box.top, number);
  FillClipped(box.left, box.bottom, box.right, box.bottom, number);
  FillClipped(box.left, box.top, box.left, box.bottom, number);
  FillClipped(box.right, box.top, box.right, box.bottom, number);
  ++screen.generation;
}

void FillBox(float x1, float y1, float x2, float y2, std::optional<int> colour) {
  RequireGraphicsMode();
  const std::uint8_t number = PaletteNumber(ColourOrDefault(colour));
  const MappedCorners box = MapCorners(x1, y1, x2, y2);
  FillClipped(box.left, box.top, box.right, box.bottom, number);
  ++screen.generation;
}

void PlotPoint(float x, float y, std::optional<int> colour) {
  PlotPoint(MapToScreen(x, y), ColourOrDefault(colour));
}

void PlotPoint(const ScreenPoint& point, int colour) {
  RequireGraphicsMode();
  const std::uint8_t number = PaletteNumber(colour);
  // A point that is not near lies off every viewport.
  if (!point.near) {
    RequireFinite(point);
  } else if (point.nearX >= screen.viewLeft && point.nearX <= screen.viewRight &&
             point.nearY >= screen.viewTop && point.nearY <= screen.viewBottom) {
    screen.pixels[point.nearY * screen.width + point.nearX] = number;
  }
  ++screen.generation;
}

void DrawCircle(float x, float y, float radius, std::optional<int> colour) {
  DrawCircle(MapToScreen(x, y), CircleRadiusOnScreen(radius), ColourOrDefault(colour));
}

void DrawCircle(const ScreenPoint& centre, const ScreenRadius& radius, int colour) {
  RequireGraphicsMode();
  const std::uint8_t number = PaletteNumber(colour);
  if (centre.near && radius.smallPixels >= 0) {
    RasterSmallEllipse(static_cast<int>(centre.nearX), static_cast<int>(centre.nearY),
                       radius.smallPixels, screen.circleAspect256, Viewport(), Target(number));
  } else {
    if (radius.pixels < 0) RaiseError(kIllegalFunctionCall);
    RequireFinite(radius.pixels);
    RequireFinite(centre);
    RasterEllipse(centre.x, centre.y, radius.pixels, screen.circleAspect256, Viewport(),
                  Target(number));
  }
  ++screen.generation;
}

}  // namespace platform
