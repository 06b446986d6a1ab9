#include "frontends/captures/scaled_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/screen.h"

namespace frontends {
namespace {

platform::ScreenState Painted(int mode, const std::function<std::uint8_t(int x, int y)>& number) {
  platform::ScreenState shown = platform::ClearedScreen(*platform::FindMode(mode));
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      shown.pixels[static_cast<std::size_t>(y) * shown.width + x] = number(x, y);
    }
  }
  return shown;
}

// Which screen row (or column) each picture row (column) shows, read back bit by bit: the
// screen with the rows whose index has bit b set lit tells bit b of every picture row's source.
std::vector<int> SourcesAlong(int mode, int scale, bool rows) {
  const platform::ModeInfo& info = *platform::FindMode(mode);
  const int length = rows ? info.height : info.width;
  const int pictureLength = (rows ? 480 : 640) * scale;
  std::vector<int> source(static_cast<std::size_t>(pictureLength), 0);
  Picture picture;
  for (int bit = 0; (1 << bit) < length; ++bit) {
    ScalePicture(Painted(mode,
                         [&](int x, int y) {
                           return static_cast<std::uint8_t>(((rows ? y : x) >> bit) & 1);
                         }),
                 scale, picture);
    for (int i = 0; i < pictureLength; ++i) {
      const std::size_t at = rows ? static_cast<std::size_t>(i) * picture.width : i;
      if (picture.pixels[at] != 0) source[static_cast<std::size_t>(i)] |= 1 << bit;
    }
  }
  return source;
}

// Every screen row (column) in order, and the first j of them covering within one picture
// pixel of j times the picture's share of each, for every j.
void ExpectSpreadEvenly(const std::vector<int>& source, int length, bool wholeCover) {
  const auto pictureLength = static_cast<std::int64_t>(source.size());
  std::vector<std::int64_t> covered(static_cast<std::size_t>(length), 0);
  for (std::size_t i = 0; i < source.size(); ++i) {
    ASSERT_LT(source[i], length);
    if (i > 0) {
      ASSERT_GE(source[i], source[i - 1]) << "at " << i;
    }
    ++covered[static_cast<std::size_t>(source[i])];
  }
  std::int64_t prefix = 0;
  for (int j = 1; j <= length; ++j) {
    prefix += covered[static_cast<std::size_t>(j - 1)];
    if (wholeCover) {
      EXPECT_GT(covered[static_cast<std::size_t>(j - 1)], 0) << "row or column " << j - 1;
    }
    // |prefix - j * pictureLength / length| < 1
    EXPECT_LT(std::abs(prefix * length - j * pictureLength), length) << "first " << j;
  }
}

TEST(ScalePictureTest, FourToThreeFromWholePixelsSpreadEvenly) {
  struct Case {
    int mode;
    int scale;
  };
  const Case cases[] = {{12, 1}, {12, 2}, {9, 1}, {9, 3}, {2, 1},
                        {2, 2},  {3, 1},  {3, 2}, {0, 1}, {2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", scale " << c.scale);
    const platform::ModeInfo& info = *platform::FindMode(c.mode);
    const std::vector<int> rowOf = SourcesAlong(c.mode, c.scale, true);
    const std::vector<int> columnOf = SourcesAlong(c.mode, c.scale, false);
    ExpectSpreadEvenly(rowOf, info.height, true);
    // 720 columns into 640 cannot all stay.
    ExpectSpreadEvenly(columnOf, info.width, 640 * c.scale >= info.width);

    // Every pixel is its source pixel in the standard palette's numbers.
    const platform::ScreenState shown = Painted(
        c.mode, [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 256); });
    Picture picture;
    ScalePicture(shown, c.scale, picture);
    ASSERT_EQ(picture.width, 640 * c.scale);
    ASSERT_EQ(picture.height, 480 * c.scale);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t number =
            shown.pixels[static_cast<std::size_t>(rowOf[y]) * shown.width + columnOf[x]];
        const std::uint8_t expected =
            info.colours == 2 ? (number == 0 ? 0 : 15) : (number > 15 ? 15 : number);
        if (picture.pixels[static_cast<std::size_t>(y) * picture.width + x] != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The screen pixel a picture pixel shows along an axis, as the pictures are defined.
int SourceOf(int at, int screenLength, int pictureLength) {
  return static_cast<int>(static_cast<std::int64_t>(at) * screenLength / pictureLength);
}

// Pictures of every size a window or a page takes: whole multiples, rows alone repeated
// unevenly, both axes uneven, and smaller than the screen.
struct SizeCase {
  int mode;
  PictureSize size;
};
constexpr SizeCase kSizes[] = {{12, {1280, 960}}, {12, {800, 600}}, {12, {264, 198}},
                               {9, {1280, 960}},  {9, {1024, 768}}, {2, {1280, 960}},
                               {2, {948, 711}},   {3, {1280, 960}}, {3, {640, 480}},
                               {0, {1280, 960}},  {0, {320, 240}}};

TEST(PictureAreaOfTest, ExactlyThePicturePixelsThatShowThePart) {
  const PixelRect parts[] = {{0, 0, 16, 8},    {16, 8, 32, 16}, {624, 192, 16, 8},
                             {0, 0, 640, 200}, {3, 5, 1, 1},    {17, 9, 7, 13}};
  for (const SizeCase& c : kSizes) {
    const platform::ModeInfo& info = *platform::FindMode(c.mode);
    for (const PixelRect& part : parts) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.size.width << "x"
                                      << c.size.height << ", part " << part.x << "," << part.y
                                      << " " << part.width << "x" << part.height);
      const PixelRect area = PictureAreaOf(info.width, info.height, c.size, part);
      const auto inside = [](int at, int first, int length) {
        return at >= first && at < first + length;
      };
      for (int x = 0; x < c.size.width; ++x) {
        ASSERT_EQ(inside(x, area.x, area.width),
                  inside(SourceOf(x, info.width, c.size.width), part.x, part.width))
            << "column " << x;
      }
      for (int y = 0; y < c.size.height; ++y) {
        ASSERT_EQ(inside(y, area.y, area.height),
                  inside(SourceOf(y, info.height, c.size.height), part.y, part.height))
            << "row " << y;
      }
    }
  }
}

// Any area of any picture is its pixels and nothing else: numbers for the captures, the
// palette's colours in either layout for the window and the page.
TEST(ScalePictureAreaTest, EachPixelFromItsScreenPixelInTheStandardColours) {
  for (const SizeCase& c : kSizes) {
    const platform::ModeInfo& info = *platform::FindMode(c.mode);
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.mode << " at " << c.size.width << "x" << c.size.height);
    const platform::ScreenState shown = Painted(
        c.mode, [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 256); });
    const auto standard = [&](int x, int y) {
      const std::uint8_t number =
          shown.pixels[static_cast<std::size_t>(SourceOf(y, info.height, c.size.height)) *
                           shown.width +
                       SourceOf(x, info.width, c.size.width)];
      return static_cast<std::uint8_t>(info.colours == 2 ? (number == 0 ? 0 : 15)
                                                         : (number > 15 ? 15 : number));
    };
    const PixelRect areas[] = {{0, 0, c.size.width, c.size.height},
                               {5, 3, 40, 17},
                               {c.size.width - 9, c.size.height - 4, 9, 4}};
    for (const PixelRect& area : areas) {
      // Written into a larger buffer, whose margins must stay as they were.
      const int stride = area.width + 3;
      const std::size_t length = static_cast<std::size_t>(stride) * (area.height + 1);
      std::vector<std::uint8_t> numbers(length, 99);
      std::vector<std::uint32_t> argb(length, 0x12345678);
      std::vector<std::uint32_t> rgba(length, 0x12345678);
      ScalePictureArea(shown, c.size, area, numbers.data(), stride);
      ScalePictureArea(shown, c.size, area, kArgb8888, argb.data(), stride);
      ScalePictureArea(shown, c.size, area, kRgbaBytes, rgba.data(), stride);
      int wrong = 0;
      for (int y = 0; y <= area.height; ++y) {
        for (int x = 0; x < stride; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * stride + x;
          if (x >= area.width || y == area.height) {
            wrong += numbers[at] != 99 || argb[at] != 0x12345678 || rgba[at] != 0x12345678;
            continue;
          }
          const std::uint8_t expected = standard(area.x + x, area.y + y);
          wrong += numbers[at] != expected || argb[at] != PalettePixel(16, expected, kArgb8888) ||
                   rgba[at] != PalettePixel(16, expected, kRgbaBytes);
        }
      }
      EXPECT_EQ(wrong, 0) << "area " << area.x << "," << area.y << " " << area.width << "x"
                          << area.height;
    }
  }
}

}  // namespace
}  // namespace frontends
