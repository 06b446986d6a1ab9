/*
 * Finds the rectangles where two frames differ, and keeps the last frame to compare with the next.
 * ChangedRects marks changed tiles one row of tiles at a time, joins neighbours into runs, and
 * lets a rectangle grow downward while the next row has a run of the same x and width.
 * ShownScreen::Take copies the returned parts into its stored screen, which then equals the new
 * frame.
 */
#include "frontends/common/changed_rects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace frontends {
namespace {

constexpr int kTileWidth = 16;
constexpr int kTileHeight = 8;

// Whether `count` bytes are the same in both, eight at a time (WebAssembly's memcmp takes them
// one by one).
bool SameBytes(const std::uint8_t* was, const std::uint8_t* is, int count) {
  std::uint64_t differ = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t a;
    std::uint64_t b;
    // memcpy loads a word from any address; the rows and tiles need not be aligned to eight bytes.
    std::memcpy(&a, was + i, sizeof a);
    std::memcpy(&b, is + i, sizeof b);
    differ |= a ^ b;
  }
  for (; i < count; ++i) differ |= was[i] ^ is[i];
  return differ == 0;
}

}  // namespace

std::vector<PixelRect> ChangedRects(const std::uint8_t* before, const std::uint8_t* after,
                                    int width, int height) {
  std::vector<PixelRect> rects;
  // The rectangles that reach down to the current row of tiles, which may make them taller.
  std::vector<PixelRect> open;
  std::vector<PixelRect> stillOpen;
  // Rounded up so that a cut last tile counts: a width of 100 gives 7 columns, the last 4 pixels
  // wide.
  const int columns = (width + kTileWidth - 1) / kTileWidth;
  std::vector<char> changed(static_cast<std::size_t>(columns));
  for (int top = 0; top < height; top += kTileHeight) {
    const int bottom = std::min(height, top + kTileHeight);
    std::fill(changed.begin(), changed.end(), 0);
    for (int y = top; y < bottom; ++y) {
      const std::uint8_t* was = before + static_cast<std::size_t>(y) * width;
      const std::uint8_t* is = after + static_cast<std::size_t>(y) * width;
      // Most rows of a frame do not change: one pass tells.
      if (SameBytes(was, is, width)) continue;
      for (int column = 0; column < columns; ++column) {
        // A tile found changed in an earlier pixel row stays marked for the whole row of tiles.
        if (changed[column] != 0) continue;
        const int x = column * kTileWidth;
        changed[column] = !SameBytes(was + x, is + x, std::min(kTileWidth, width - x));
      }
    }
    stillOpen.clear();
    for (int column = 0; column < columns;) {
      if (changed[column] == 0) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < columns && changed[column] != 0) ++column;
      PixelRect run{start * kTileWidth, top, 0, bottom - top};
      run.width = std::min(width, column * kTileWidth) - run.x;
      const auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& r) {
        return r.x == run.x && r.width == run.width;
      });
      if (above != open.end()) {
        run.y = above->y;
        run.height += above->height;
        open.erase(above);
      }
      stillOpen.push_back(run);
    }
    // What is left in `open` met no equal run in this row and can grow no more, so it is final.
    rects.insert(rects.end(), open.begin(), open.end());
    open.swap(stillOpen);
  }
  // Rectangles that reach the bottom row of tiles are still open here.
  rects.insert(rects.end(), open.begin(), open.end());
  return rects;
}

ShownScreen::Change ShownScreen::Take(const platform::ScreenState& next) {
  Change change;
  change.newKind = !hasScreen_ || next.width != screen_.width || next.height != screen_.height ||
                   next.colours != screen_.colours;
  // ChangedRects reads both buffers at one width and height, so a screen of another size must be
  // replaced whole, not compared.
  if (change.newKind) {
    screen_.width = next.width;
    screen_.height = next.height;
    screen_.colours = next.colours;
    screen_.pixels = next.pixels;
    hasScreen_ = true;
    change.parts.push_back({0, 0, next.width, next.height});
    return change;
  }
  change.parts = ChangedRects(screen_.pixels.data(), next.pixels.data(), next.width, next.height);
  for (const PixelRect& part : change.parts) {
    for (int y = part.y; y < part.y + part.height; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * next.width + part.x;
      std::memcpy(screen_.pixels.data() + start, next.pixels.data() + start,
                  static_cast<std::size_t>(part.width));
    }
  }
  return change;
}

}  // namespace frontends
