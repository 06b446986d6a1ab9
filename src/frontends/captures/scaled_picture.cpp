// Along an axis, screen pixel s covers the picture pixels i with floor(i * n / m) = s, that is
// from ceil(s * m / n) up to ceil((s + 1) * m / n): floor(m / n) or that plus one of them, the
// longer ones spread out evenly.
#include "frontends/captures/scaled_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frontends/captures/byte_words.h"

namespace frontends {

namespace {

int SourceOf(int at, int screenLength, int pictureLength) {
  return static_cast<int>(static_cast<std::int64_t>(at) * screenLength / pictureLength);
}

int FirstShowing(int screenPixel, int screenLength, int pictureLength) {
  return static_cast<int>(
      (static_cast<std::int64_t>(screenPixel) * pictureLength + screenLength - 1) / screenLength);
}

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

// Writes `area` row by row: a picture row that shows the same screen row as the one above it
// is a copy of it; any other is the screen row's pixels, spread across where the picture is not
// as wide as the screen, handed to `convert(screenPixels, count, out)`.
template <typename Pixel, typename Convert>
void ScaleArea(const platform::ScreenState& shown, PictureSize size, const PixelRect& area,
               Pixel* out, std::ptrdiff_t stride, Convert convert) {
  if (area.width <= 0 || area.height <= 0) return;
  std::vector<std::uint8_t> spread;
  std::vector<int> sourceColumn;
  const bool sameColumns = size.width == shown.width;
  if (!sameColumns) {
    spread.resize(static_cast<std::size_t>(area.width));
    sourceColumn.resize(static_cast<std::size_t>(area.width));
    for (int x = 0; x < area.width; ++x) {
      sourceColumn[static_cast<std::size_t>(x)] = SourceOf(area.x + x, shown.width, size.width);
    }
  }
  int previousSourceRow = -1;
  const Pixel* previousRow = nullptr;
  for (int y = 0; y < area.height; ++y) {
    Pixel* row = out + y * stride;
    const int sourceRow = SourceOf(area.y + y, shown.height, size.height);
    if (sourceRow == previousSourceRow) {
      std::memcpy(row, previousRow, static_cast<std::size_t>(area.width) * sizeof(Pixel));
    } else {
      const std::uint8_t* source =
          shown.pixels.data() + static_cast<std::size_t>(sourceRow) * shown.width;
      if (sameColumns) {
        source += area.x;
      } else {
        for (int x = 0; x < area.width; ++x) {
          spread[static_cast<std::size_t>(x)] = source[sourceColumn[static_cast<std::size_t>(x)]];
        }
        source = spread.data();
      }
      convert(source, area.width, row);
    }
    previousSourceRow = sourceRow;
    previousRow = row;
  }
}

}  // namespace

PixelRect PictureAreaOf(int screenWidth, int screenHeight, PictureSize size,
                        const PixelRect& part) {
  const int left = FirstShowing(part.x, screenWidth, size.width);
  const int top = FirstShowing(part.y, screenHeight, size.height);
  const int right = FirstShowing(part.x + part.width, screenWidth, size.width);
  const int bottom = FirstShowing(part.y + part.height, screenHeight, size.height);
  return {left, top, right - left, bottom - top};
}

void ScalePictureArea(const platform::ScreenState& shown, PictureSize size, const PixelRect& area,
                      std::uint8_t* out, std::ptrdiff_t stride) {
  ScaleArea(shown, size, area, out, stride,
            [colours = shown.colours](const std::uint8_t* from, int count, std::uint8_t* to) {
              ToStandard(colours, from, count, to);
            });
}

void ScalePictureArea(const platform::ScreenState& shown, PictureSize size, const PixelRect& area,
                      const PixelFormat& format, std::uint32_t* out, std::ptrdiff_t stride) {
  // The colour of every number, made again only when the screen's colours or the format change.
  thread_local struct {
    int colours = 0;
    PixelFormat format{};
    std::array<std::uint32_t, 256> pixel{};
  } colour;
  if (colour.colours != shown.colours || colour.format != format) {
    for (std::size_t number = 0; number < colour.pixel.size(); ++number) {
      std::uint8_t standard = 0;
      const auto from = static_cast<std::uint8_t>(number);
      ToStandard(shown.colours, &from, 1, &standard);
      colour.pixel[number] = PalettePixel(16, standard, format);
    }
    colour.colours = shown.colours;
    colour.format = format;
  }
  ScaleArea(shown, size, area, out, stride,
            [&pixel = colour.pixel](const std::uint8_t* from, int count, std::uint32_t* to) {
              for (int x = 0; x < count; ++x) to[x] = pixel[from[x]];
            });
}

void ScalePicture(const platform::ScreenState& shown, int scale, Picture& out) {
  out.width = 640 * scale;
  out.height = 480 * scale;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  ScalePictureArea(shown, {out.width, out.height}, {0, 0, out.width, out.height}, out.pixels.data(),
                   out.width);
}

}  // namespace frontends
