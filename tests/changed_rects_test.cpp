/*
 * Checks how changed pixels are turned into rectangles of 16 x 8 tiles, and how a front end's copy
 * of the screen uses them. The first test compares small hand-made changes with exact lists of
 * rectangles, and the second scatters many changes and checks the general rules of coverage
 * instead. Both compare an all-zero screen with an altered copy of it, so a nonzero pixel is a
 * changed one. The last test takes a series of screens into one ShownScreen, where each step
 * depends on the screen left by the step before.
 */
#include "frontends/common/changed_rects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace frontends {
namespace {

struct Screen {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
  // Widens before multiplying, so the size is computed as size_t rather than int.
  Screen(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  // Rows lie one after another without padding. The coordinates are not checked, so callers must
  // keep them inside the screen.
  void Set(int x, int y) { pixels[static_cast<std::size_t>(y) * width + x] = 5; }
};

TEST(ChangedRectsTest, WholeTilesMergedAcrossAndDown) {
  using Pixels = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    int width, height;
    Pixels changed;
    // In the order expected from ChangedRects, top to bottom and then left to right, since the
    // vectors are compared element by element.
    std::vector<PixelRect> rects;
  };
  // A changed pixel marks its whole tile: (20, 9) lies in column 20 / 16 = 1 and row 9 / 8 = 1,
  // giving {16, 8, 16, 8}. Adjacent tiles join across, and equal spans join down. Tiles that touch
  // only at a corner, as in the staircase, stay apart, because a joined rectangle would take in
  // unchanged tiles.
  const Case cases[] = {
      {"nothing", 640, 480, {}, {}},
      {"one pixel", 640, 480, {{20, 9}}, {{16, 8, 16, 8}}},
      {"the first and the last pixel",
       640,
       480,
       {{0, 0}, {639, 479}},
       {{0, 0, 16, 8}, {624, 472, 16, 8}}},
      {"neighbouring tiles of a row", 640, 480, {{15, 0}, {16, 0}, {40, 7}}, {{0, 0, 48, 8}}},
      {"a gap of one tile", 640, 480, {{0, 0}, {32, 0}}, {{0, 0, 16, 8}, {32, 0, 16, 8}}},
      {"a column of tiles", 640, 480, {{5, 0}, {5, 8}, {5, 23}}, {{0, 0, 16, 24}}},
      {"a staircase",
       640,
       480,
       {{0, 0}, {16, 8}, {32, 16}},
       {{0, 0, 16, 8}, {16, 8, 16, 8}, {32, 16, 16, 8}}},
      {"a gap of one row of tiles", 640, 480, {{0, 0}, {0, 16}}, {{0, 0, 16, 8}, {0, 16, 16, 8}}},
      // Mode 3 is 720 x 348: its last row of tiles is 4 pixels high.
      {"tiles cut at the edge", 720, 348, {{719, 347}, {705, 344}}, {{704, 344, 16, 4}}},
      {"a screen not a multiple of 16 wide", 20, 5, {{19, 4}}, {{16, 0, 4, 5}}},
  };
  for (const Case& c : cases) {
    Screen before(c.width, c.height);
    Screen after = before;
    for (const auto& [x, y] : c.changed) after.Set(x, y);
    EXPECT_EQ(ChangedRects(before.pixels.data(), after.pixels.data(), c.width, c.height), c.rects)
        << c.name;
  }
}

// Whatever changed, every changed pixel lies in exactly one rectangle and every rectangle is
// made of tiles that hold a change.
TEST(ChangedRectsTest, CoverEveryChangeOnceAndOnlyChangedTiles) {
  Screen before(640, 480);
  Screen after = before;
  // A fixed seed gives the same changes on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % 640);
    const int y = static_cast<int>((seed >> 20) % 480);
    // Clusters, as pendulums and chart bars make them.
    for (int d = 0; d < 6; ++d) after.Set(std::min(639, x + d), std::min(479, y + d / 2));
  }
  const std::vector<PixelRect> rects =
      ChangedRects(before.pixels.data(), after.pixels.data(), 640, 480);
  // Counts how many rectangles cover each pixel, which shows up overlaps as well as gaps.
  std::vector<int> covered(640 * 480, 0);
  for (const PixelRect& r : rects) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) ++covered[y * 640 + x];
    }
    // Each tile of the rectangle holds a change.
    for (int ty = r.y; ty < r.y + r.height; ty += 8) {
      for (int tx = r.x; tx < r.x + r.width; tx += 16) {
        bool any = false;
        // The full 8 rows and 16 columns can be read without a bounds check, because 640 and 480
        // are multiples of 16 and 8 and no tile is cut at an edge.
        for (int y = ty; y < ty + 8; ++y) {
          for (int x = tx; x < tx + 16; ++x) any = any || after.pixels[y * 640 + x] != 0;
        }
        EXPECT_TRUE(any) << "tile " << tx << "," << ty;
      }
    }
  }
  for (int i = 0; i < 640 * 480; ++i) {
    // An unchanged pixel may be covered, since it can share a tile with a changed one, but not
    // twice.
    EXPECT_LE(covered[i], 1) << "pixel " << i % 640 << "," << i / 640;
    if (after.pixels[i] != 0) {
      EXPECT_EQ(covered[i], 1) << "pixel " << i % 640 << "," << i / 640;
    }
  }
}

// A front end's copy of the screen: whole at first and when the kind of screen changes, then
// only what changed, and the copy always the screen last taken.
TEST(ShownScreenTest, WholeForANewKindElseTheChangedParts) {
  platform::ScreenState screen = platform::ClearedScreen(*platform::FindMode(12));
  ShownScreen shown;
  EXPECT_TRUE(shown.Empty());
  struct Step {
    const char* name;
    int mode;  // the screen becomes this mode's, cleared, where it is another
    std::vector<std::pair<int, int>> set;
    bool newKind;
    std::vector<PixelRect> parts;
  };
  // The order matters: pixels set in one step stay in the screen for later steps of the same mode.
  // A new kind yields the full screen as its single part, even where nothing is set, while an
  // unchanged screen yields no parts.
  const Step steps[] = {
      {"the first screen", 12, {{3, 3}}, true, {{0, 0, 640, 480}}},
      {"nothing changed", 12, {}, false, {}},
      {"one pixel", 12, {{100, 50}}, false, {{96, 48, 16, 8}}},
      {"another mode", 9, {{1, 1}}, true, {{0, 0, 640, 350}}},
      {"a two-colour mode", 3, {}, true, {{0, 0, 720, 348}}},
      {"two far apart", 3, {{0, 0}, {719, 347}}, false, {{0, 0, 16, 8}, {704, 344, 16, 4}}},
  };
  for (const Step& step : steps) {
    // Clearing only on a change of mode keeps the earlier pixels, so that the next Take sees just
    // the newly set ones.
    if (screen.mode != step.mode) screen = platform::ClearedScreen(*platform::FindMode(step.mode));
    for (const auto& [x, y] : step.set) {
      screen.pixels[static_cast<std::size_t>(y) * screen.width + x] = 9;
    }
    const ShownScreen::Change change = shown.Take(screen);
    EXPECT_EQ(change.newKind, step.newKind) << step.name;
    EXPECT_EQ(change.parts, step.parts) << step.name;
    EXPECT_FALSE(shown.Empty());
    // The copy must match after each step, including those that returned only parts or none at
    // all.
    EXPECT_EQ(shown.Screen().width, screen.width) << step.name;
    EXPECT_EQ(shown.Screen().colours, screen.colours) << step.name;
    EXPECT_EQ(shown.Screen().pixels, screen.pixels) << step.name;
  }
}

}  // namespace
}  // namespace frontends
