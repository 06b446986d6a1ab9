#include "platform/backends/common/present_layout.h"

#include <gtest/gtest.h>

namespace platform {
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

TEST(InitialWindowScaleTest, LargestMultipleWithinNinetyPercent) {
  struct Case {
    int usableWidth, usableHeight, scale;
  };
  const Case cases[] = {
      {1280, 1024, 1}, {1600, 1200, 2}, {1920, 1040, 1}, {2560, 1400, 2},
      {3840, 2100, 3}, {1422, 1067, 1}, {1423, 1067, 2}, {800, 500, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowScale(c.usableWidth, c.usableHeight), c.scale)
        << c.usableWidth << "x" << c.usableHeight;
  }
}

}  // namespace
}  // namespace platform
