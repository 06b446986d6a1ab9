// Viewport, world window and drawing on the virtual screen.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/screen.h"

namespace {

using platform::screen;
using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

// Scans the whole screen row by row and keeps the pixels whose stored value is not 0. Drawing in
// colour 0 on a blank screen is therefore invisible to the tests that compare lit pixels.
PixelSet LitPixels() {
  PixelSet lit;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.pixels[static_cast<std::size_t>(y) * screen.width + x] != 0) lit.insert({x, y});
    }
  }
  return lit;
}

int PixelAt(int x, int y) {
  return screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
}

// Zeroes the pixels and nothing else, so mode, viewport and world window survive. Tests that draw
// repeatedly in one viewport rely on that, where setting the mode again would lose it.
void Blank() {
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0);
}

// The error number a call raises, 0 when it returns.
int ErrorOf(const std::function<void()>& call) {
  // Only RuntimeError is turned into a number. An exception of another type leaves this function
  // and fails the test that made the call.
  try {
    call();
  } catch (const platform::RuntimeError& error) {
    return error.code;
  }
  return 0;
}

// The set is ordered by x and then y, so the text runs column by column, as in "(3,3)(4,3)(5,4)".
std::string Describe(const PixelSet& pixels) {
  std::string text;
  for (const auto& [x, y] : pixels) text += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return text;
}

// The screen is one global object shared by the tests. Resetting it on both sides keeps a test
// from seeing what the one before it left, even after a failed assertion.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetScreen(); }
  void TearDown() override { platform::ResetScreen(); }
};

// ---------------------------------------------------------------------------------------------
// World mapping

struct Rect {
  int left;
  int top;
  int right;
  int bottom;
};

// Two opposite corners in world units, where y grows upwards. The corners may come in either
// order.
struct World {
  float x1;
  float y1;
  float x2;
  float y2;
};

// An empty viewport or window means that the call is not made at all for the case. The flag picks
// which of the two is set first when both are given.
struct MappingCase {
  const char* name;
  int mode;
  std::optional<Rect> viewport;
  std::optional<World> window;
  bool viewportAfterWindow;
  float x;
  float y;
  Pixel expected;
};

// Plots one point per case and requires exactly the expected pixel to be lit. A window spans width
// - 1 by height - 1 pixel steps, so its corners land on the corner pixels. With the window (0,
// 0)-(1278, 958) in mode 12 a unit is half a pixel: x = 3 gives 1.5 and so column 2, and y = 955
// gives 479 - 477.5 = 1.5 and so row 2.
TEST_F(GraphicsTest, WorldPointsMapOntoTheViewport) {
  const World unit{0, 0, 10, 10};
  // This box is 100 pixels wide but has 99 steps, so the middle of the window falls on 49.5,
  // rounds to 50 and shows at column 150 and row 100.
  const Rect box{100, 50, 199, 149};
  // The case of pixel halves fixes when rounding happens: 2.5 rounds to 2 before the viewport's
  // left edge 101 is added, giving 103. Rounding the sum 103.5 would give 104.
  const std::vector<MappingCase> cases = {
      {"lower left corner", 12, {}, unit, false, 0, 0, {0, 479}},
      {"upper right corner", 12, {}, unit, false, 10, 10, {639, 0}},
      {"upper left corner", 12, {}, unit, false, 0, 10, {0, 0}},
      {"lower right corner", 12, {}, unit, false, 10, 0, {639, 479}},
      {"corners given reversed", 12, {}, World{10, 10, 0, 0}, false, 0, 0, {0, 479}},
      {"x corners reversed", 12, {}, World{10, 0, 0, 10}, false, 10, 0, {639, 479}},
      {"y corners reversed", 12, {}, World{0, 10, 10, 0}, false, 0, 10, {0, 0}},
      // 0.5 pixel each way rounds to the even 0, 1.5 to 2, 2.5 to 2.
      {"half rounds to even 0", 12, {}, World{0, 0, 1278, 958}, false, 1, 957, {0, 0}},
      {"one and a half rounds to 2", 12, {}, World{0, 0, 1278, 958}, false, 3, 955, {2, 2}},
      {"two and a half rounds to 2", 12, {}, World{0, 0, 1278, 958}, false, 5, 953, {2, 2}},
      {"centre of a symmetric window", 12, {}, World{-1, -1, 1, 1}, false, 0, 0, {320, 240}},
      {"viewport keeps the window, low", 12, box, unit, true, 0, 0, {100, 149}},
      {"viewport keeps the window, high", 12, box, unit, true, 10, 10, {199, 50}},
      {"viewport keeps the window, middle", 12, box, unit, true, 5, 5, {150, 100}},
      {"window set inside a viewport", 12, box, unit, false, 10, 0, {199, 149}},
      {"viewport corners reversed", 12, Rect{199, 149, 100, 50}, unit, true, 0, 0, {100, 149}},
      {"pixels without a window", 12, {}, {}, false, 3, 4, {3, 4}},
      {"pixels relative to the viewport", 12, box, {}, false, 3, 4, {103, 54}},
      {"pixel halves round to even", 12, Rect{101, 51, 200, 150}, {}, false, 2.5f, 0.5f, {103, 51}},
      {"mode 9 lower right", 9, {}, World{0, 0, 1, 1}, false, 1, 0, {639, 349}},
      {"mode 2 lower right", 2, {}, World{0, 0, 1, 1}, false, 1, 0, {639, 199}},
      {"mode 3 upper right", 3, {}, World{0, 0, 1, 1}, false, 1, 1, {719, 0}},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the mode also has to clear the pixels, the viewport and the window of the previous
    // case. A leftover point would make the lit set larger than one pixel.
    platform::SetScreenMode(c.mode);
    auto setViewport = [&] {
      if (c.viewport) {
        platform::SetViewport(c.viewport->left, c.viewport->top, c.viewport->right,
                              c.viewport->bottom);
      }
    };
    // Set before the window, the viewport is what the window is fitted to. Set after it, the same
    // world range has to move into the new viewport, which the "keeps the window" cases check.
    if (!c.viewportAfterWindow) setViewport();
    if (c.window) platform::SetWorldWindow(c.window->x1, c.window->y1, c.window->x2, c.window->y2);
    if (c.viewportAfterWindow) setViewport();
    platform::PlotPoint(c.x, c.y, 4);
    // Comparing the whole set also catches stray pixels, not just a missing one.
    EXPECT_EQ(LitPixels(), PixelSet{c.expected});
  }
}

// A mapped point holds its pixels as integers exactly when both lie within 2^30 of the origin,
// where the integer drawing takes them; farther or not finite, only in long double.
TEST_F(GraphicsTest, MappedPointsAreHeldAsIntegersOnlyWhenNear) {
  const float inf = std::numeric_limits<float>::infinity();
  struct NearCase {
    const char* name;
    float x;
    float y;
    bool near;
  };
  // The limit itself is excluded. Floats just below 2^30 are 64 apart, so 1073741760 is the
  // largest magnitude that still counts as near, and 1073741824 is already far.
  const std::vector<NearCase> cases = {
      {"on the screen", 3, 4, true},
      {"off the screen", -700, 90000, true},
      {"just within 2^30", -1073741760.0f, 5, true},
      {"x at 2^30", 1073741824.0f, 5, false},
      {"y at -2^30", 5, -1073741824.0f, false},
      {"far", 1e20f, 0, false},
      {"not finite", 0, inf, false},
  };
  // With neither viewport nor window set, the mapping leaves coordinates unchanged, so the results
  // can be compared with the inputs themselves.
  platform::SetScreenMode(12);
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::ScreenPoint point = platform::MapToScreen(c.x, c.y);
    EXPECT_EQ(point.x, static_cast<long double>(c.x));
    EXPECT_EQ(point.y, static_cast<long double>(c.y));
    EXPECT_EQ(point.near, c.near);
    // The integers are compared only for near points. Converting 1e20 or infinity to a 64-bit
    // integer is undefined in C++, so the expected value could not even be computed for the
    // others.
    if (c.near) {
      EXPECT_EQ(point.nearX, static_cast<std::int64_t>(c.x));
      EXPECT_EQ(point.nearY, static_cast<std::int64_t>(c.y));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Errors

struct ErrorCase {
  const char* name;
  int mode;
  std::function<void()> call;
  // The expected error number, where 0 means that the call must return normally.
  int code;
};

// Runs each call on a fresh screen and checks its error number. Where two faults meet, the cases
// fix which one wins: an infinite coordinate alone gives 6, but with a negative colour or in text
// mode it gives 5. MapToScreen runs while the arguments are evaluated, so it must not raise for
// infinity itself, or the text mode case would see 6 instead of 5.
TEST_F(GraphicsTest, IllegalCallsRaiseAndChangeNothing) {
  using namespace platform;
  const float inf = std::numeric_limits<float>::infinity();
  // Two cases turn on the sign of tiny or zero values. 0.0f and -0.0f compare equal, so that
  // window has no width, while a radius of -1e-30 must be refused before rounding makes it 0, also
  // when CircleRadiusOnScreen has converted it first.
  const std::vector<ErrorCase> cases = {
      {"viewport in text mode", kStartTextMode, [] { SetViewport(0, 0, 10, 10); }, 5},
      {"window in text mode", kStartTextMode, [] { SetWorldWindow(0, 0, 1, 1); }, 5},
      {"line in text mode", kStartTextMode, [] { DrawLine(0, 0, 5, 5, 7); }, 5},
      {"box in text mode", kStartTextMode, [] { DrawBox(0, 0, 5, 5, 7); }, 5},
      {"filled box in text mode", kStartTextMode, [] { FillBox(0, 0, 5, 5, 7); }, 5},
      {"point in text mode", kStartTextMode, [] { PlotPoint(1, 1, 7); }, 5},
      {"circle in text mode", kStartTextMode, [] { DrawCircle(20, 20, 5, 7); }, 5},
      {"reset viewport in text mode", kStartTextMode, [] { ResetViewport(); }, 0},
      {"clear in text mode", kStartTextMode, [] { ClearScreen(); }, 0},
      {"window with equal x", 12, [] { SetWorldWindow(1, 0, 1, 5); }, 5},
      {"window with equal y", 12, [] { SetWorldWindow(0, 2, 5, 2); }, 5},
      {"window with zero and minus zero", 12, [] { SetWorldWindow(0.0f, 0, -0.0f, 5); }, 5},
      {"negative radius", 12, [] { DrawCircle(100, 100, -1, 7); }, 5},
      {"tiny negative radius", 12, [] { DrawCircle(100, 100, -1e-30f, 7); }, 5},
      {"zero radius", 12, [] { DrawCircle(100, 100, 0, 7); }, 0},
      {"viewport left of the screen", 12, [] { SetViewport(-1, 0, 10, 10); }, 5},
      {"viewport right of the screen", 12, [] { SetViewport(0, 0, 640, 10); }, 5},
      {"viewport below the screen", 12, [] { SetViewport(0, 0, 10, 480); }, 5},
      {"viewport above the screen", 12, [] { SetViewport(0, 10, 10, -1); }, 5},
      {"viewport below the mode 2 screen", 2, [] { SetViewport(0, 0, 639, 200); }, 5},
      {"viewport right of the mode 3 screen", 3, [] { SetViewport(0, 0, 720, 100); }, 5},
      {"whole mode 3 screen as viewport", 3, [] { SetViewport(0, 0, 719, 347); }, 0},
      {"negative colour, line", 12, [] { DrawLine(0, 0, 5, 5, -1); }, 5},
      {"negative colour, box", 12, [] { DrawBox(0, 0, 5, 5, -1); }, 5},
      {"negative colour, filled box", 12, [] { FillBox(0, 0, 5, 5, -1); }, 5},
      {"negative colour, point", 12, [] { PlotPoint(1, 1, -1); }, 5},
      {"negative colour, circle", 12, [] { DrawCircle(20, 20, 5, -1); }, 5},
      {"negative colour, two-colour mode", 2, [] { PlotPoint(1, 1, -3); }, 5},
      {"infinite coordinate", 12, [inf] { PlotPoint(inf, 1, 7); }, 6},
      {"infinite radius", 12, [inf] { DrawCircle(10, 10, inf, 7); }, 6},
      // A point is mapped before the call's own checks, which still come first.
      {"infinite coordinate, negative colour", 12, [inf] { PlotPoint(inf, 1, -1); }, 5},
      {"infinite radius, negative colour", 12, [inf] { DrawCircle(10, 10, inf, -1); }, 5},
      {"mapped line in text mode", kStartTextMode,
       [inf] { DrawLine(MapToScreen(0, 0), MapToScreen(inf, 0), 7); }, 5},
      {"mapped line to an infinite end", 12,
       [inf] { DrawLine(MapToScreen(0, 0), MapToScreen(inf, 0), 7); }, 6},
      {"mapped point in text mode", kStartTextMode, [] { PlotPoint(MapToScreen(1, 1), 7); }, 5},
      {"mapped circle of tiny negative radius", 12,
       [] { DrawCircle(MapToScreen(100, 100), CircleRadiusOnScreen(-1e-30f), 7); }, 5},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ResetScreen();
    // ResetScreen already leaves the start text mode, so only the graphics cases set a mode.
    if (c.mode != kStartTextMode) platform::SetScreenMode(c.mode);
    EXPECT_EQ(ErrorOf(c.call), c.code);
    // Calls expected to succeed may light a pixel or set the viewport, so the untouched state is
    // required only after an error.
    if (c.code != 0) {
      EXPECT_TRUE(LitPixels().empty());
      EXPECT_FALSE(screen.viewportSet);
      EXPECT_FALSE(screen.windowSet);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Lines

// One pixel per column (per row when steeper than 45 degrees): the row nearest the exact line,
// a tie going towards the row of the end with the larger column. Written from the exact line
// y = yA + (x - xA) * (yB - yA) / (xB - xA), with no clipping.
PixelSet ReferenceLine(long long x1, long long y1, long long x2, long long y2) {
  // Exactly 45 degrees counts as shallow. Steep lines have their axes swapped, so the loop below
  // always walks the longer axis, and the swap is undone when a pixel is stored.
  const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  // Ordering the ends makes the result the same whichever end is given first. It must come after
  // the axis swap, since it orders along the axis that is walked.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // C++ division truncates towards zero, so a negative quotient with a remainder needs one less to
  // be a floor. The divisor must be positive, which ordering the ends guarantees. The ceiling
  // below mirrors this for positive quotients.
  auto floorDiv = [](long long n, long long d) { return n / d - ((n % d != 0 && n < 0) ? 1 : 0); };
  auto ceilDiv = [](long long n, long long d) { return n / d + ((n % d != 0 && n > 0) ? 1 : 0); };
  PixelSet pixels;
  for (long long x = x1; x <= x2; ++x) {
    long long y = y1;
    // Equal x here means a single pixel: the walked axis is the longer one, so y cannot differ
    // either. The test keeps the divisor from being 0.
    if (x2 != x1) {
      const long long num = (x - x1) * (y2 - y1);
      const long long den = x2 - x1;
      // The rounding direction depends on the slope, so that a tie goes to the row of the
      // right-hand end. From (3, 3) to (7, 4) at x = 5, num is 2 and den is 4, and floor(8 / 8) =
      // 1 gives row 4. From (3, 4) to (7, 3), num is -2, and ceil(-8 / 8) = -1 gives row 3.
      y = y2 >= y1 ? y1 + floorDiv(2 * num + den, 2 * den)  // floor(Y + 1/2)
                   : y1 + ceilDiv(2 * num - den, 2 * den);  // ceil(Y - 1/2)
    }
    if (steep) {
      pixels.insert({static_cast<int>(y), static_cast<int>(x)});
    } else {
      pixels.insert({static_cast<int>(x), static_cast<int>(y)});
    }
  }
  return pixels;
}

// Filters by the viewport in force at the time of the call, with all four borders included. The
// pixels must be absolute screen positions, not relative to the viewport.
PixelSet InViewport(const PixelSet& pixels) {
  PixelSet inside;
  for (const auto& [x, y] : pixels) {
    if (x >= screen.viewLeft && x <= screen.viewRight && y >= screen.viewTop &&
        y <= screen.viewBottom) {
      inside.insert({x, y});
    }
  }
  return inside;
}

struct LineCase {
  const char* name;
  int x1;
  int y1;
  int x2;
  int y2;
};

// Lines given in pixels relative to the viewport (200, 100)-(260, 150), which is 61 x 51.
TEST_F(GraphicsTest, ClippedLinesShowExactlyTheVisiblePixelsOfTheWholeLine) {
  const std::vector<LineCase> cases = {
      {"inside", 5, 7, 40, 30},
      {"single pixel", 5, 5, 5, 5},
      {"tie inside", 3, 3, 7, 4},
      {"tie inside, reversed", 7, 4, 3, 3},
      {"ties, crossing the left edge", -6, 0, 50, 7},
      {"shallow, crossing the left edge", -37, 5, 40, 21},
      {"crossing left and right", -100, -13, 150, 77},
      {"steep, crossing top and bottom", 10, -200, 27, 300},
      {"steep, reversed", 27, 300, 10, -200},
      {"falling, crossing several edges", 90, -20, -30, 70},
      {"45 degrees through two corners", -10, -10, 100, 100},
      {"horizontal across", -50, 7, 500, 7},
      {"vertical across", 33, -90, 33, 900},
      {"passing above", -50, -5, 100, -1},
      {"grazing the top left corner", -20, 1, 1, -20},
      {"along the bottom edge", -5, 50, 70, 50},
      {"ending on the right edge", 0, 0, 60, 50},
  };
  platform::SetScreenMode(12);
  platform::SetViewport(200, 100, 260, 150);
  // Draws one line and compares it with the reference for the full line, filtered afterwards. A
  // clipper that restarted the rounding at the cut end would shift some pixels and fail here.
  auto check = [](int x1, int y1, int x2, int y2) {
    Blank();
    platform::DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y2), 14);
    // DrawLine takes positions relative to the viewport, but the reference and the lit pixels are
    // absolute, hence the added origin (200, 100).
    const PixelSet expected = InViewport(ReferenceLine(200 + x1, 100 + y1, 200 + x2, 100 + y2));
    const PixelSet drawn = LitPixels();
    EXPECT_EQ(drawn, expected) << "drawn " << Describe(drawn) << "\nexpected "
                               << Describe(expected);
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    check(c.x1, c.y1, c.x2, c.y2);
  }
  // A deterministic sweep of ends around the viewport.
  std::uint32_t state = 12345;
  // A linear congruential generator whose unsigned arithmetic wraps modulo 2^32, so the sequence
  // is the same on each run. The lowest 8 bits repeat with short periods and are shifted out. Both
  // low and high can be returned.
  auto next = [&state](int low, int high) {
    state = state * 1103515245u + 12345u;
    return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  for (int i = 0; i < 400; ++i) {
    // Separate statements fix the order of the draws. As arguments of a single call they could be
    // evaluated in a different order by different compilers.
    const int x1 = next(-90, 150);
    const int y1 = next(-90, 140);
    const int x2 = next(-90, 150);
    const int y2 = next(-90, 140);
    SCOPED_TRACE(std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) + "," +
                 std::to_string(y2));
    check(x1, y1, x2, y2);
  }
}

// Checks that ends far outside the integer range still give the right visible pixels. With the
// window (0, 0)-(1, 1), y = 0.5 maps to 479 - 239.5 = 239.5 and rounds to row 240, x = 0.25 maps
// to 159.75 and so to column 160, and x = 0.5 gives 319.5 and so column 320.
TEST_F(GraphicsTest, LinesWithHugeEndsDrawOnlyTheirVisiblePart) {
  platform::SetScreenMode(12);
  PixelSet row240;
  PixelSet column160;
  PixelSet diagonal;
  PixelSet rightHalfOfRow240;
  for (int x = 0; x < 640; ++x) row240.insert({x, 240});
  for (int y = 0; y < 480; ++y) column160.insert({160, y});
  // The pixel diagonal stops after 480 steps, because the screen is 480 rows high though 640
  // columns wide.
  for (int k = 0; k < 480; ++k) diagonal.insert({k, k});
  for (int x = 320; x < 640; ++x) rightHalfOfRow240.insert({x, 240});

  struct HugeCase {
    const char* name;
    bool window;  // (0, 0)-(1, 1), else pixels
    float x1, y1, x2, y2;
    PixelSet expected;
  };
  const std::vector<HugeCase> cases = {
      {"horizontal through the window", true, -1e30f, 0.5f, 1e30f, 0.5f, row240},
      {"vertical through the window", true, 0.25f, -1e30f, 0.25f, 1e30f, column160},
      {"from the centre to far away", true, 0.5f, 0.5f, 1e30f, 0.5f, rightHalfOfRow240},
      {"pixel diagonal beyond the exact range", false, -1e12f, -1e12f, 1e12f, 1e12f, diagonal},
      {"far away, missing the screen", true, -1e30f, -1e30f, 1e30f, -1e29f, {}},
  };
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the mode again drops the window of the previous case, which the case given in pixels
    // depends on.
    platform::SetScreenMode(12);
    if (c.window) platform::SetWorldWindow(0, 0, 1, 1);
    platform::DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(LitPixels(), c.expected);
  }

  // A diagonal of the window with ends beyond 2^40 pixels, so cut before it is rasterised:
  // one pixel in every column, each next to the exact line.
  platform::SetScreenMode(12);
  platform::SetWorldWindow(0, 0, 1, 1);
  platform::DrawLine(-1e12f, -1e12f, 1e12f, 1e12f, 9);
  const PixelSet lit = LitPixels();
  // This count together with the 640 distinct columns below proves one pixel in each column, with
  // no gap and no doubled column.
  EXPECT_EQ(lit.size(), 640u);
  std::set<int> columns;
  for (const auto& [x, y] : lit) {
    columns.insert(x);
    // World y equals world x on this line, so column x lies at row 479 - x * 479 / 639. The
    // tolerance of a full pixel, rather than half of one, leaves room for the error of cutting the
    // line first.
    EXPECT_LE(std::fabs(y - (479.0 - x * 479.0 / 639.0)), 1.0) << x << "," << y;
  }
  EXPECT_EQ(columns.size(), 640u);
}

// ---------------------------------------------------------------------------------------------
// Erasing by drawing again in colour 0

TEST_F(GraphicsTest, DrawingTheSameFiguresInColourZeroLeavesTheScreenClean) {
  std::uint32_t state = 99;
  // The shift leaves 24 bits, which a float holds exactly, and dividing by 2^24 gives a fraction
  // below 1 to scale into the range.
  auto next = [&state](float low, float high) {
    state = state * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  // A line from (x1, y1) to (x2, y2), with a circle of radius r around its second end.
  struct Figure {
    float x1, y1, x2, y2, r;
  };
  // Two modes with many colours and two with only two, where the colours 9 and 10 below are both
  // stored as 1.
  for (const int mode : {12, 9, 2, 3}) {
    SCOPED_TRACE(mode);
    platform::SetScreenMode(mode);
    // The simulation's window shape, with a viewport on half the runs.
    platform::SetWorldWindow(-3.25f * 2.6f / 2.7f, -2.6f, 4.75f * 2.6f / 2.7f, 2.6f);
    // Nothing clears the screen between the rounds. The second one starts from whatever the
    // erasing of the first left, which must be blank.
    for (int round = 0; round < 2; ++round) {
      // Set after the window, so the same world range is now squeezed into the viewport and
      // clipped at its borders.
      if (round == 1) platform::SetViewport(40, 20, 400, screen.height - 30);
      std::vector<Figure> figures;
      for (int i = 0; i < 60; ++i) {
        // The ranges reach beyond the window, so some figures are cut by its edges. Values in a
        // braced list are evaluated from left to right, which keeps the sequence repeatable.
        figures.push_back(
            {next(-4, 6), next(-3.5f, 3.5f), next(-4, 6), next(-3.5f, 3.5f), next(0, 0.3f)});
      }
      for (const Figure& f : figures) {
        platform::DrawLine(f.x1, f.y1, f.x2, f.y2, 9);
        platform::DrawCircle(f.x2, f.y2, f.r, 10);
        platform::PlotPoint(f.x2, f.y2, 10);
      }
      // Without this, figures that were never drawn would pass the erasing check as well.
      ASSERT_FALSE(LitPixels().empty());
      for (const Figure& f : figures) {
        // Lines are erased from either end.
        if (&f - figures.data() < 30) {
          platform::DrawLine(f.x1, f.y1, f.x2, f.y2, 0);
        } else {
          // Erasing from the other end works only if a line covers the same pixels in both
          // directions, ties and clipping included.
          platform::DrawLine(f.x2, f.y2, f.x1, f.y1, 0);
        }
        // The plotted points get no erasing call of their own. Each sits on the second end of its
        // line, so the line in colour 0 has already covered its pixel.
        platform::DrawCircle(f.x2, f.y2, f.r, 0);
      }
      EXPECT_TRUE(LitPixels().empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Circles

struct Offset {
  int dx;
  int dy;
  // std::set needs an ordering, and the defaulted comparison also supplies the equality used to
  // compare whole shapes.
  auto operator<=>(const Offset&) const = default;
};

// Moves the pixels so that the centre becomes (0, 0). Mirror images then differ only in sign.
std::set<Offset> Offsets(const PixelSet& pixels, Pixel centre) {
  std::set<Offset> offsets;
  for (const auto& [x, y] : pixels) offsets.insert({x - centre.first, y - centre.second});
  return offsets;
}

// Floods from the first pixel through all eight neighbours and compares the number reached with
// the total. An empty shape counts as not connected, so a circle that drew nothing fails.
bool EightConnected(const std::set<Offset>& shape) {
  if (shape.empty()) return false;
  std::set<Offset> seen{*shape.begin()};
  std::queue<Offset> todo;
  todo.push(*shape.begin());
  while (!todo.empty()) {
    const Offset at = todo.front();
    todo.pop();
    for (int ddx = -1; ddx <= 1; ++ddx) {
      for (int ddy = -1; ddy <= 1; ++ddy) {
        const Offset near{at.dx + ddx, at.dy + ddy};
        // The insertion succeeds only the first time, so each pixel is queued once and the search
        // ends. The step (0, 0) needs no exclusion, as that pixel has already been seen.
        if (shape.count(near) != 0 && seen.insert(near).second) todo.push(near);
      }
    }
  }
  return seen.size() == shape.size();
}

// True when a 4-connected fill from the centre cannot leave the outline's bounding box.
bool Encloses(const std::set<Offset>& shape, int rx, int ry) {
  // A lit centre leaves the fill nowhere to start. This happens for radius 0 and for ellipses so
  // flat that they collapse to a horizontal line, and both count as closed.
  if (shape.count({0, 0}) != 0) return true;
  std::set<Offset> seen{{0, 0}};
  std::queue<Offset> todo;
  todo.push({0, 0});
  while (!todo.empty()) {
    const Offset at = todo.front();
    todo.pop();
    // Passing the bounding box proves a gap in the outline. It also bounds the search, which would
    // otherwise run on without limit through a leak.
    if (std::abs(at.dx) > rx || std::abs(at.dy) > ry) return false;
    // Only straight steps are allowed. An outline may join its pixels diagonally, and a diagonal
    // step would slip through such a joint although the outline is closed.
    for (const Offset step : {Offset{1, 0}, Offset{-1, 0}, Offset{0, 1}, Offset{0, -1}}) {
      const Offset near{at.dx + step.dx, at.dy + step.dy};
      if (shape.count(near) == 0 && seen.insert(near).second) todo.push(near);
    }
  }
  return true;
}

// Checks properties of the shape instead of fixed pixels, so the same test serves modes with
// different pixel aspects.
TEST_F(GraphicsTest, CircleOutlinesAreClosedSymmetricAndSpanBothRadii) {
  // At radius 90 with square pixels the outline covers rows 10 to 190, which fits even the 200
  // rows of mode 2.
  const Pixel centre{300, 100};
  for (const int mode : {12, 9, 2, 3}) {
    for (const int rx : {0, 1, 2, 5, 12, 40, 90}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", radius " + std::to_string(rx));
      platform::SetScreenMode(mode);
      platform::DrawCircle(static_cast<float>(centre.first), static_cast<float>(centre.second),
                           static_cast<float>(rx), 11);
      const std::set<Offset> shape = Offsets(LitPixels(), centre);
      // The aspect is held in 256ths, so 256 means equal radii. The vertical radius is then
      // rounded to a whole pixel with ties to even, as the drawing is expected to do.
      const double ry = rx * screen.circleAspect256 / 256.0;
      const int ryWhole = static_cast<int>(std::nearbyint(ry));
      ASSERT_GT(centre.second - ryWhole, 0);  // the whole outline is on the screen

      int widest = 0;
      int tallest = 0;
      for (const Offset& o : shape) {
        widest = std::max(widest, std::abs(o.dx));
        tallest = std::max(tallest, std::abs(o.dy));
        // Checking both mirror images of each pixel covers all four quadrants, though it says
        // nothing about swapping x and y, which need not hold when the radii differ.
        EXPECT_EQ(shape.count({-o.dx, o.dy}), 1u) << o.dx << "," << o.dy;
        EXPECT_EQ(shape.count({o.dx, -o.dy}), 1u) << o.dx << "," << o.dy;
      }
      EXPECT_EQ(widest, rx);
      EXPECT_EQ(tallest, ryWhole);
      EXPECT_EQ(shape.count({rx, 0}), 1u);
      EXPECT_EQ(shape.count({0, ryWhole}), 1u);
      EXPECT_TRUE(EightConnected(shape));
      EXPECT_TRUE(Encloses(shape, rx, ryWhole));
      // An ellipse with no height is a plain horizontal run from -rx to rx, for instance 3 pixels
      // for radius 1.
      if (ryWhole == 0) {
        EXPECT_EQ(shape.size(), static_cast<std::size_t>(2 * rx + 1));
      }
      // An outline, not a disc: no pixel has all four neighbours lit once there is room inside.
      if (rx >= 2 && ryWhole >= 2) {
        for (const Offset& o : shape) {
          const bool filled = shape.count({o.dx + 1, o.dy}) && shape.count({o.dx - 1, o.dy}) &&
                              shape.count({o.dx, o.dy + 1}) && shape.count({o.dx, o.dy - 1});
          EXPECT_FALSE(filled) << o.dx << "," << o.dy;
        }
      }
    }
  }
}

// Compares with a written-out circle. The eight offsets of one quadrant are mirrored and the set
// merges duplicates: the two on the axes give 2 pixels each and the other six give 4 each, 28 in
// all.
TEST_F(GraphicsTest, RadiusFiveOnSquarePixelsIsTheFamiliarCircle) {
  platform::SetScreenMode(12);
  platform::DrawCircle(50, 60, 5, 3);
  std::set<Offset> expected;
  for (const Offset q : {Offset{0, 5}, Offset{1, 5}, Offset{2, 5}, Offset{3, 4}, Offset{4, 3},
                         Offset{5, 2}, Offset{5, 1}, Offset{5, 0}}) {
    for (const int sx : {-1, 1}) {
      for (const int sy : {-1, 1}) expected.insert({sx * q.dx, sy * q.dy});
    }
  }
  EXPECT_EQ(Offsets(LitPixels(), {50, 60}).size(), 28u);
  EXPECT_TRUE(Offsets(LitPixels(), {50, 60}) == expected);
}

// One world unit is half a pixel here, so the radii hit the ties on purpose: 1 gives 0.5 and
// rounds to 0, 3 gives 1.5 and rounds to 2, 5 gives 2.5 and rounds to 2, and 7 gives 3.5 and
// rounds to 4.
TEST_F(GraphicsTest, CircleRadiusScalesWithTheWindowAndRoundsToEven) {
  struct RadiusCase {
    float radius;
    int rx;
  };
  // The window is twice as wide as the screen in world units: radius 2.5 is 1.25 pixels.
  const std::vector<RadiusCase> cases = {{0.9f, 0}, {1, 0}, {1.1f, 1}, {3, 2},
                                         {5, 2},    {7, 4}, {10, 5}};
  for (const RadiusCase& c : cases) {
    SCOPED_TRACE(c.radius);
    platform::SetScreenMode(12);
    platform::SetWorldWindow(0, 0, 1278, 958);
    platform::DrawCircle(639, 479, c.radius, 2);  // centre (320, 240), after 319.5 and 239.5
    const std::set<Offset> shape = Offsets(LitPixels(), {320, 240});
    // Starting below 0 keeps an empty drawing from passing as a circle of radius 0, which must
    // still light its centre.
    int widest = -1;
    for (const Offset& o : shape) widest = std::max(widest, std::abs(o.dx));
    EXPECT_EQ(widest, c.rx);
    EXPECT_EQ(shape.count({c.rx, 0}), 1u);
  }
}

TEST_F(GraphicsTest, HugeCirclesCostOnlyTheViewport) {
  platform::SetScreenMode(12);
  // A billion-pixel circle whose top touches row 256: across the screen its arc is flat.
  platform::DrawCircle(320, 1e9f + 256, 1e9f, 5);
  // Both 1e9 and 1e9 + 256 are exact as floats, so the top lies exactly on row 256. At 320 columns
  // from the centre the arc has dropped by about 320 * 320 / 2e9 = 0.00005 pixels, far too little
  // to reach row 257.
  PixelSet row256;
  for (int x = 0; x < 640; ++x) row256.insert({x, 256});
  EXPECT_EQ(LitPixels(), row256);

  // Centre and radius far beyond exact arithmetic: finishes, and draws at most its tangent.
  platform::SetScreenMode(12);
  platform::SetWorldWindow(0, 0, 1, 1);
  platform::DrawCircle(-1e30f, 0.5f, 1e30f, 5);
  // The circle touches world x = 0, which is column 0. The loop accepts an empty screen too, so it
  // only forbids pixels in other columns.
  for (const auto& [x, y] : LitPixels()) EXPECT_EQ(x, 0) << y;

  // Far away and small: nothing.
  platform::DrawCircle(1e30f, 1e30f, 3, 5);
  platform::DrawCircle(-1e20f, 0.5f, 1e10f, 5);
  // The screen was not cleared in between, so pixels of the earlier tangent may still be there,
  // and only a pixel outside column 0 would come from these two circles.
  for (const auto& [x, y] : LitPixels()) EXPECT_EQ(x, 0) << y;
}

TEST_F(GraphicsTest, CirclesAreClippedToTheViewport) {
  platform::SetScreenMode(12);
  platform::DrawCircle(100, 100, 30, 6);
  const PixelSet whole = LitPixels();
  Blank();
  platform::SetViewport(80, 90, 200, 200);
  platform::DrawCircle(20, 10, 30, 6);  // the same centre, relative to the viewport
  // InViewport uses the viewport set just now, although the full circle was drawn before there was
  // one.
  EXPECT_EQ(LitPixels(), InViewport(whole));
  // Guards the comparison above: the circle spans columns and rows 70 to 130 and the viewport
  // starts at (80, 90), so part of it has to be missing.
  EXPECT_LT(LitPixels().size(), whole.size());
}

// ---------------------------------------------------------------------------------------------
// Boxes and points

TEST_F(GraphicsTest, BoxesIncludeTheirCornerPixels) {
  struct BoxCase {
    const char* name;
    bool filled;
    float x1, y1, x2, y2;
    Rect expected;  // the rectangle whose outline (or area) is lit
  };
  // Coordinates are pixels with both corners included, so (10, 20)-(15, 23) is 6 by 4 pixels.
  // Reversed corners must give the same rectangle.
  const std::vector<BoxCase> cases = {
      {"filled", true, 10, 20, 15, 23, {10, 20, 15, 23}},
      {"filled, corners reversed", true, 15, 23, 10, 20, {10, 20, 15, 23}},
      {"filled, other diagonal", true, 10, 23, 15, 20, {10, 20, 15, 23}},
      {"filled single pixel", true, 7, 8, 7, 8, {7, 8, 7, 8}},
      {"outline", false, 10, 20, 15, 23, {10, 20, 15, 23}},
      {"outline, corners reversed", false, 15, 20, 10, 23, {10, 20, 15, 23}},
      {"outline one pixel high", false, 10, 20, 15, 20, {10, 20, 15, 20}},
      {"outline single pixel", false, 7, 8, 7, 8, {7, 8, 7, 8}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetScreenMode(12);
    if (c.filled) {
      platform::FillBox(c.x1, c.y1, c.x2, c.y2, 5);
    } else {
      platform::DrawBox(c.x1, c.y1, c.x2, c.y2, 5);
    }
    PixelSet expected;
    for (int y = c.expected.top; y <= c.expected.bottom; ++y) {
      for (int x = c.expected.left; x <= c.expected.right; ++x) {
        // In a box one pixel high or wide each pixel lies on an edge, so its outline equals its
        // filled area.
        const bool edge = x == c.expected.left || x == c.expected.right || y == c.expected.top ||
                          y == c.expected.bottom;
        if (c.filled || edge) expected.insert({x, y});
      }
    }
    EXPECT_EQ(LitPixels(), expected);
  }
}

TEST_F(GraphicsTest, BoxesAreClippedToTheViewport) {
  platform::SetScreenMode(12);
  platform::SetViewport(100, 100, 200, 200);
  // Absolute (50, 50)-(150, 250): only the right edge crosses the viewport.
  platform::DrawBox(-50, -50, 50, 150, 5);
  PixelSet rightEdge;
  for (int y = 100; y <= 200; ++y) rightEdge.insert({150, y});
  EXPECT_EQ(LitPixels(), rightEdge);

  Blank();
  platform::FillBox(-1e30f, -1e30f, 1e30f, 1e30f, 5);
  // The viewport runs from 100 to 200 inclusive, which makes 101 pixels each way. The checks that
  // follow confirm that its corners are filled and their neighbours outside are not.
  EXPECT_EQ(LitPixels().size(), 101u * 101u);
  EXPECT_EQ(PixelAt(100, 100), 5);
  EXPECT_EQ(PixelAt(200, 200), 5);
  EXPECT_EQ(PixelAt(99, 100), 0);
  EXPECT_EQ(PixelAt(201, 200), 0);

  Blank();
  platform::DrawBox(-1e30f, -1e30f, 1e30f, 1e30f, 5);  // every edge far outside
  // In contrast to the filled box of the same size, the outline has nothing inside the viewport.
  // Moving its edges to the viewport's border instead of clipping them would light a frame.
  EXPECT_TRUE(LitPixels().empty());

  // The window's corners fill the viewport exactly.
  Blank();
  platform::SetWorldWindow(-2, -3, 2, 3);
  platform::FillBox(-2, -3, 2, 3, 5);
  EXPECT_EQ(LitPixels().size(), 101u * 101u);

  Blank();
  platform::PlotPoint(-2.1f, 0, 5);  // just left of the window
  platform::PlotPoint(0, 3.1f, 5);   // just above it
  // Both points would fall on the screen, about two pixels outside the viewport. They must be
  // dropped there, not moved to its border.
  EXPECT_TRUE(LitPixels().empty());
}

// ---------------------------------------------------------------------------------------------
// Clearing

TEST_F(GraphicsTest, ClearScreenKeepsTheCursorOnlyWithAViewport) {
  // Checks two behaviours of clearing. With a viewport only its area is cleared and the cursor
  // stays, and without one the whole screen is cleared and the cursor returns to row 1, column 1.
  platform::SetScreenMode(12);
  platform::FillBox(0, 0, 639, 479, 3);
  screen.cursorRow = 5;
  screen.cursorColumn = 7;
  platform::SetViewport(10, 20, 19, 24);
  // Read after the setup calls, so the increase checked below can come only from ClearScreen.
  std::uint64_t generation = screen.generation;
  platform::ClearScreen();
  EXPECT_GT(screen.generation, generation);
  EXPECT_EQ(screen.cursorRow, 5);
  EXPECT_EQ(screen.cursorColumn, 7);
  // Columns 10 to 19 and rows 20 to 24 are cleared, which is 50 of the 307200 pixels.
  EXPECT_EQ(LitPixels().size(), 640u * 480u - 10u * 5u);
  EXPECT_EQ(PixelAt(10, 20), 0);
  EXPECT_EQ(PixelAt(19, 24), 0);
  EXPECT_EQ(PixelAt(9, 20), 3);
  EXPECT_EQ(PixelAt(20, 24), 3);
  EXPECT_EQ(PixelAt(19, 25), 3);

  platform::ResetViewport();
  generation = screen.generation;
  platform::ClearScreen();
  EXPECT_GT(screen.generation, generation);
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorColumn, 1);

  platform::ResetScreen();  // the start text mode
  // Written straight into the buffer, because the drawing calls raise an error in text mode.
  screen.pixels[1234] = 7;
  screen.cursorRow = 3;
  platform::ClearScreen();
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(screen.cursorRow, 1);
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST_F(GraphicsTest, ColourNumbersFollowTheMode) {
  struct ColourCase {
    int mode;
    std::optional<int> textColour;  // set before drawing, else the mode's default
    std::optional<int> colour;
    int stored;
  };
  // Numbers above the mode's range are limited, not wrapped: 16 is stored as 15 in modes 12 and 9.
  // In the two-colour modes each number other than 0 becomes 1. An omitted colour takes the text
  // colour, as when 4 is set in mode 12.
  const std::vector<ColourCase> cases = {
      {12, {}, 3, 3}, {12, {}, 15, 15}, {12, {}, 16, 15}, {12, {}, 1000, 15}, {12, {}, {}, 15},
      {12, 4, {}, 4}, {12, {}, 0, 0},   {9, {}, 16, 15},  {9, {}, 7, 7},      {9, {}, {}, 15},
      {2, {}, 7, 1},  {2, {}, 1, 1},    {2, {}, 16, 1},   {2, {}, 0, 0},      {2, {}, {}, 1},
      {3, {}, 15, 1}, {3, {}, 2, 1},    {3, {}, {}, 1},   {3, {}, 0, 0},
  };
  using Draw = std::function<void(std::optional<int>)>;
  // Each case runs through all the primitives, so they have to treat a colour number alike.
  const std::vector<std::pair<const char*, Draw>> primitives = {
      {"point", [](std::optional<int> c) { platform::PlotPoint(20, 20, c); }},
      {"line", [](std::optional<int> c) { platform::DrawLine(0, 0, 30, 10, c); }},
      {"box", [](std::optional<int> c) { platform::DrawBox(5, 5, 30, 10, c); }},
      {"filled box", [](std::optional<int> c) { platform::FillBox(5, 5, 30, 10, c); }},
      {"circle", [](std::optional<int> c) { platform::DrawCircle(40, 40, 8, c); }},
  };
  for (const ColourCase& c : cases) {
    for (const auto& [name, draw] : primitives) {
      SCOPED_TRACE(std::string(name) + " in mode " + std::to_string(c.mode) + ", colour " +
                   (c.colour ? std::to_string(*c.colour) : "omitted"));
      platform::SetScreenMode(c.mode);
      // Has to follow the mode change, since the cases without a text colour expect that call to
      // restore the default.
      if (c.textColour) screen.textColour = *c.textColour;
      // A background the stored colour differs from, so that every drawn pixel shows.
      const std::uint8_t background = c.stored != 0 ? 0 : (screen.colours == 2 ? 1 : 8);
      // For colour 0 a background of 0 would hide the drawing, so it becomes 1 in a two-colour
      // mode and 8 otherwise.
      std::fill(screen.pixels.begin(), screen.pixels.end(), background);
      const std::vector<std::uint8_t> before = screen.pixels;
      const std::uint64_t generation = screen.generation;
      draw(c.colour);
      EXPECT_GT(screen.generation, generation);
      int changed = 0;
      for (std::size_t i = 0; i < before.size(); ++i) {
        if (screen.pixels[i] != before[i]) {
          ++changed;
          // Only the changed pixels are looked at, so the test concerns the stored value and not
          // the shape. The count checked after the loop makes sure that something was drawn.
          EXPECT_EQ(screen.pixels[i], c.stored);
        }
      }
      EXPECT_GT(changed, 0);
    }
  }
}

}  // namespace
