// The map's picture for known times: each cell's colour, and the legend's entries only where
// the map has such cells.
#include "map/map_png.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "map/cell_runner.h"
#include "map/map_grid.h"

namespace {

using Rgb = std::array<int, 3>;

// The picture's layout: the plot's top left corner, and cells of 512 / cells pixels.
constexpr int kLeft = 96;
constexpr int kTop = 72;

Rgb Pixel(const map::MapPicture& picture, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
  return {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
}

TEST(MapPicture, ColoursEachCellByItsOutcome) {
  map::MapSettings settings;
  settings.x = {map::Quantity::Angle1, 0, 1, 5};
  settings.y = {map::Quantity::Angle2, 0, 0, 1};
  // 1 s, the scale's start (the earliest time is a power of ten); 20 s, the limit; none; a
  // failed run; a cell not run.
  const std::vector<std::int64_t> frames = {50, 1000, map::kNever, map::FailedAt(5), map::kNotDone};
  const map::MapPicture picture = map::DrawMap(settings, frames);
  const int cell = 512 / 5;
  const Rgb expected[] = {
      {68, 1, 84}, {253, 231, 37}, {255, 255, 255}, {220, 30, 30}, {160, 160, 160}};
  for (int x = 0; x < 5; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(Pixel(picture, kLeft + x * cell + cell / 2, kTop + cell / 2), expected[x]);
  }
}

// A map whose starts all fail is red, not the colour of the limit (as if every start stayed
// predictable), and the picture is wide enough for its legend.
TEST(MapPicture, PaintsAMapOfFailedRunsAsFailed) {
  map::MapSettings settings;
  settings.x = {map::Quantity::Angle1, 0, 1, 2};
  settings.y = {map::Quantity::Angle2, 0, 1, 2};
  const std::vector<std::int64_t> frames(4, map::FailedAt(0));
  const map::MapPicture picture = map::DrawMap(settings, frames);
  EXPECT_EQ(Pixel(picture, kLeft + 10, kTop + 10), (Rgb{220, 30, 30}));
  EXPECT_EQ(Pixel(picture, kLeft + 500, kTop + 500), (Rgb{220, 30, 30}));
}

// Nothing drawn touches the right edge: the legend's texts ("none by 20 s") end inside.
TEST(MapPicture, CutsNothingAtTheRightEdge) {
  map::MapSettings settings;
  settings.x = {map::Quantity::Angle1, 0, 1, 4};
  settings.y = {map::Quantity::Angle2, 0, 1, 4};
  std::vector<std::int64_t> frames(16, 7);
  frames[0] = map::kNever;
  frames[1] = map::FailedAt(2);
  frames[2] = map::kNotDone;
  const map::MapPicture picture = map::DrawMap(settings, frames);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = picture.width - 4; x < picture.width; ++x) {
      ASSERT_EQ(Pixel(picture, x, y), (Rgb{255, 255, 255})) << x << ", " << y;
    }
  }
}

}  // namespace
