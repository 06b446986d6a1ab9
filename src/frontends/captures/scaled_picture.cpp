// Picture pixel i along an axis of n screen pixels and m picture pixels shows screen pixel
// floor(i * n / m): each screen pixel covers floor(m / n) or that plus one picture pixels, the
// longer ones spread out evenly.
#include "frontends/captures/scaled_picture.h"

#include <algorithm>
#include <cstring>

#include "frontends/captures/byte_words.h"

namespace frontends {

namespace {

// A row of screen pixels in the standard palette's numbers, eight at a time.
void ToStandard(int colours, const std::uint8_t* from, int count, std::uint8_t* to) {
  constexpr std::uint64_t kFifteens = 0x0F * kEveryByte;
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const std::uint64_t word = LoadWord(from + x);
    // Two colours: any number but 0 is the foreground; sixteen: numbers above 15 act as 15.
    const std::uint64_t word16 =
        (word & kFifteens) | (NonZeroBytes(word >> 4 & kFifteens) & kFifteens);
    StoreWord(colours == 2 ? NonZeroBytes(word) & kFifteens : word16, to + x);
  }
  for (; x < count; ++x) {
    to[x] = colours == 2 ? (from[x] == 0 ? 0 : 15) : std::min<std::uint8_t>(from[x], 15);
  }
}

}  // namespace

void ScalePicture(const platform::ScreenState& shown, int scale, Picture& out) {
  out.width = 640 * scale;
  out.height = 480 * scale;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);

  std::vector<int> sourceColumn;
  std::vector<std::uint8_t> spread;
  if (shown.width != out.width) {
    sourceColumn.resize(static_cast<std::size_t>(out.width));
    for (int x = 0; x < out.width; ++x) {
      sourceColumn[static_cast<std::size_t>(x)] =
          static_cast<int>(static_cast<std::int64_t>(x) * shown.width / out.width);
    }
    spread.resize(static_cast<std::size_t>(out.width));
  }

  int previousSourceRow = -1;
  const std::uint8_t* previousRow = nullptr;
  for (int y = 0; y < out.height; ++y) {
    std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * out.width;
    const int sourceRow =
        static_cast<int>(static_cast<std::int64_t>(y) * shown.height / out.height);
    if (sourceRow == previousSourceRow) {
      std::memcpy(row, previousRow, static_cast<std::size_t>(out.width));
    } else {
      const std::uint8_t* source =
          shown.pixels.data() + static_cast<std::size_t>(sourceRow) * shown.width;
      if (!spread.empty()) {
        for (int x = 0; x < out.width; ++x) spread[x] = source[sourceColumn[x]];
        source = spread.data();
      }
      ToStandard(shown.colours, source, out.width, row);
    }
    previousSourceRow = sourceRow;
    previousRow = row;
  }
}

}  // namespace frontends
