#include "frontends/common/present_layout.h"

#include <gtest/gtest.h>

namespace frontends {
namespace {

TEST(PresentLayoutTest, FourToThreePictureCentredWithItsScaling) {
  struct Case {
    int screenWidth, screenHeight, outputWidth, outputHeight;
    int x, y, width, height, prescaleX, prescaleY;
    bool exact;
  };
  const Case cases[] = {
      // Mode 12 at whole multiples: pixel for pixel.
      {640, 480, 640, 480, 0, 0, 640, 480, 1, 1, true},
      {640, 480, 1280, 960, 0, 0, 1280, 960, 1, 1, true},
      {640, 480, 2560, 1440, 320, 0, 1920, 1440, 1, 1, true},
      // A picture of 4k x 3k pixels: one spare column and row stay black.
      {640, 480, 1281, 961, 0, 0, 1280, 960, 1, 1, true},
      // Letterboxed and scaled by 1.25: enlarged twice, then scaled down.
      {640, 480, 1000, 600, 100, 0, 800, 600, 2, 2, false},
      {640, 480, 800, 1000, 0, 200, 800, 600, 2, 2, false},
      // Lower modes are stretched to 4:3, 720 x 348 squeezed across.
      {640, 200, 1280, 960, 0, 0, 1280, 960, 2, 5, false},
      {640, 200, 640, 480, 0, 0, 640, 480, 1, 3, false},
      {640, 350, 1280, 960, 0, 0, 1280, 960, 2, 3, false},
      {720, 348, 1280, 960, 0, 0, 1280, 960, 2, 3, false},
      {640, 400, 1280, 960, 0, 0, 1280, 960, 2, 3, false},
      {640, 200, 1920, 1080, 240, 0, 1440, 1080, 3, 6, false},
      // Smaller than the screen: scaled down directly.
      {640, 480, 300, 200, 18, 1, 264, 198, 1, 1, false},
  };
  for (const Case& c : cases) {
    const PresentLayout layout =
        ComputePresentLayout(c.screenWidth, c.screenHeight, c.outputWidth, c.outputHeight);
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " in "
                                    << c.outputWidth << "x" << c.outputHeight);
    EXPECT_EQ(layout.x, c.x);
    EXPECT_EQ(layout.y, c.y);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_EQ(layout.exact, c.exact);
    if (!c.exact) {
      EXPECT_EQ(layout.prescaleX, c.prescaleX);
      EXPECT_EQ(layout.prescaleY, c.prescaleY);
    }
  }
}

// The space the usable area leaves once the window's frame is taken off.
TEST(InitialWindowSizeTest, LargestMultipleElseLargestFourToThree) {
  struct Case {
    int availableWidth, availableHeight;
    WindowSize size;
  };
  const Case cases[] = {
      // 1920 x 1080 with a 32-pixel panel and a 25-pixel frame: twice 640 x 480.
      {1918, 1023, {1280, 960}},
      {1280, 960, {1280, 960}},
      {1279, 960, {1276, 957}},
      {1600, 1200, {1280, 960}},
      {2560, 1400, {1280, 960}},
      {3840, 2100, {2560, 1920}},
      {3838, 2090, {2560, 1920}},
      // Only once 640 x 480 fits: the largest 4:3 size, which is drawn scaled.
      {1364, 711, {948, 711}},
      {1366, 768, {1024, 768}},
      {1024, 700, {932, 699}},
      {640, 480, {640, 480}},
      {800, 500, {664, 498}},
      // Smaller than the screen: the largest 4:3 size, not under 320 x 240.
      {600, 400, {532, 399}},
      {300, 200, {320, 240}},
      {0, 0, {320, 240}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowSize(c.availableWidth, c.availableHeight), c.size)
        << c.availableWidth << "x" << c.availableHeight;
  }
}

TEST(PictureRectOfTest, OutputPixelsThatShowAChangedPart) {
  struct Case {
    int screenWidth, screenHeight, outputWidth, outputHeight;
    PixelRect changed, picture;
  };
  const Case cases[] = {
      // Integer multiples: the part enlarged, nothing more.
      {640, 480, 640, 480, {16, 8, 32, 16}, {16, 8, 32, 16}},
      {640, 480, 1280, 960, {16, 8, 32, 16}, {32, 16, 64, 32}},
      {640, 480, 2560, 1440, {0, 0, 16, 8}, {320, 0, 48, 24}},
      {640, 480, 1280, 960, {624, 472, 16, 8}, {1248, 944, 32, 16}},
      // Scaled: the edges rounded outwards, one output pixel more on each side, cut at the
      // picture's edges.
      {640, 480, 1000, 600, {16, 8, 32, 16}, {100 + 20 - 1, 10 - 1, 40 + 2, 20 + 2}},
      {640, 480, 1000, 600, {0, 0, 16, 8}, {100, 0, 20 + 1, 10 + 1}},
      {640, 480, 1000, 600, {624, 472, 16, 8}, {100 + 780 - 1, 590 - 1, 20 + 1, 10 + 1}},
      {640, 350, 1280, 960, {0, 8, 16, 8}, {0, 21 - 1, 32 + 1, 23 + 2}},
      {640, 480, 300, 200, {320, 240, 16, 8}, {18 + 132 - 1, 1 + 99 - 1, 7 + 2, 4 + 2}},
  };
  for (const Case& c : cases) {
    const PresentLayout layout =
        ComputePresentLayout(c.screenWidth, c.screenHeight, c.outputWidth, c.outputHeight);
    const PixelRect picture = PictureRectOf(layout, c.screenWidth, c.screenHeight, c.changed);
    EXPECT_EQ(picture, c.picture) << c.screenWidth << "x" << c.screenHeight << " in "
                                  << c.outputWidth << "x" << c.outputHeight << ": got " << picture.x
                                  << "," << picture.y << " " << picture.width << "x"
                                  << picture.height;
  }
}

}  // namespace
}  // namespace frontends
