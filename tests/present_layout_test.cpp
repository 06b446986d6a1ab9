#include "frontends/common/present_layout.h"

#include <gtest/gtest.h>

namespace frontends {
namespace {

TEST(PresentLayoutTest, LargestFourToThreePictureCentred) {
  struct Case {
    int outputWidth, outputHeight;
    PresentLayout layout;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}},
      // A picture of 4k x 3k pixels: one spare column and row stay black.
      {1281, 961, {0, 0, 1280, 960}},
      {1000, 600, {100, 0, 800, 600}},
      {800, 1000, {0, 200, 800, 600}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {300, 200, {18, 1, 264, 198}},
  };
  for (const Case& c : cases) {
    const PresentLayout layout = ComputePresentLayout(c.outputWidth, c.outputHeight);
    SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight);
    EXPECT_EQ(layout.x, c.layout.x);
    EXPECT_EQ(layout.y, c.layout.y);
    EXPECT_EQ(layout.width, c.layout.width);
    EXPECT_EQ(layout.height, c.layout.height);
  }
}

TEST(CanvasLayoutTest, ScreenPixelsOnceAlongAnAxisTheBrowserRepeatsThemWhole) {
  struct Case {
    int outputWidth, outputHeight, screenWidth, screenHeight;
    CanvasLayout canvas;
  };
  const Case cases[] = {
      {1280, 960, 640, 480, {640, 480, {0, 0, 640, 480}}},
      {1920, 1440, 640, 480, {640, 480, {0, 0, 640, 480}}},
      {640, 480, 640, 480, {640, 480, {0, 0, 640, 480}}},
      // The EGA and text screens' columns twice, their rows as evenly as they go.
      {1280, 960, 640, 350, {640, 960, {0, 0, 640, 960}}},
      {1280, 960, 640, 400, {640, 960, {0, 0, 640, 960}}},
      // The CGA screen's 200 rows go six times into 1200, its columns not into 1600.
      {1280, 960, 640, 200, {640, 960, {0, 0, 640, 960}}},
      {1600, 1200, 640, 200, {1600, 200, {0, 0, 1600, 200}}},
      {1280, 960, 720, 348, {1280, 960, {0, 0, 1280, 960}}},
      {924, 693, 640, 480, {924, 693, {0, 0, 924, 693}}},
      // Black beside the picture: that axis at the display's pixels.
      {2560, 1440, 640, 480, {2560, 480, {320, 0, 1920, 480}}},
      {1281, 961, 640, 480, {1281, 961, {0, 0, 1280, 960}}},
  };
  for (const Case& c : cases) {
    const CanvasLayout canvas =
        ComputeCanvasLayout(c.outputWidth, c.outputHeight, c.screenWidth, c.screenHeight);
    SCOPED_TRACE(testing::Message() << c.outputWidth << "x" << c.outputHeight << " showing "
                                    << c.screenWidth << "x" << c.screenHeight);
    EXPECT_EQ(canvas.width, c.canvas.width);
    EXPECT_EQ(canvas.height, c.canvas.height);
    EXPECT_EQ(canvas.picture.x, c.canvas.picture.x);
    EXPECT_EQ(canvas.picture.y, c.canvas.picture.y);
    EXPECT_EQ(canvas.picture.width, c.canvas.picture.width);
    EXPECT_EQ(canvas.picture.height, c.canvas.picture.height);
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

}  // namespace
}  // namespace frontends
