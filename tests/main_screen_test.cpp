// The main screen as it reads after a few frames, and the separation chart's cycle.
#include <gtest/gtest.h>

#include <string>

#include "display/state.h"
#include "platform/screen.h"
#include "simulation/state.h"
#include "support/program_run.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Adapter;
using testing_support::CellInk;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;
using testing_support::ScreenRow;

struct ScreenCase {
  const char* name;
  Adapter adapter;
  const char* videoDat;
  int labelRow;   // "0" and "max"
  int promptRow;  // the help prompt
  bool colours;
};

class MainScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MainScreen, ReadsAsLaidOut) {
  const ScreenCase& c = GetParam();
  RunOptions options;
  options.adapter = c.adapter;
  options.videoDat = c.videoDat;
  RunProgramWithKeys({"", ""}, options);

  EXPECT_EQ(ScreenRow(1).substr(0, 16), "double pendulum ");
  EXPECT_EQ(ScreenRow(1).substr(44, 27), "integration stepsize = .02 ");
  EXPECT_EQ(ScreenRow(2).substr(0, 50), " VORTELIA. Help menu includes order information. *");
  EXPECT_EQ(ScreenRow(3).substr(68, 10), "Separation");
  EXPECT_EQ(ScreenRow(c.labelRow).substr(65, 1), "0");
  EXPECT_EQ(ScreenRow(c.labelRow).substr(77, 3), "max");
  EXPECT_EQ(ScreenRow(c.promptRow).substr(23, 31), "--  Press 'H' for Help Menu  --");

  const int banner = c.colours ? 10 : 1;
  const int green = c.colours ? 2 : 1;
  const int white = c.colours ? 15 : 1;
  EXPECT_EQ(CellInk(1, 1), white);
  EXPECT_EQ(CellInk(2, 2), banner);  // "VORTELIA"
  EXPECT_EQ(CellInk(2, 12), green);  // ". Help menu ..."
  EXPECT_EQ(CellInk(3, 69), white);
  EXPECT_EQ(CellInk(c.promptRow, 24), white);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainScreen,
                         ::testing::Values(ScreenCase{"Vga", Adapter::Vga, "3,2.7", 28, 30, true},
                                           ScreenCase{"Ega", Adapter::Ega, "2,2.7", 23, 25, true},
                                           ScreenCase{"Cga", Adapter::Cga, "1,2.7", 23, 25, false},
                                           ScreenCase{"Hercules", Adapter::Hercules, "4,2.7", 23,
                                                      25, false}),
                         testing_support::CaseName());

// The chart box in pixels for the default window on the VGA screen.
struct ChartBox {
  int left = 0, right = 0, top = 0, bottom = 0;
};

ChartBox FindChartBox() {
  // The frame is drawn in colour 1: find its extent.
  ChartBox box{640, -1, 480, -1};
  for (int y = 0; y < 480; ++y) {
    for (int x = 512; x < 640; ++x) {
      if (platform::screen.pixels[static_cast<std::size_t>(y) * 640 + x] == 1) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  return box;
}

// Every bar starts on the left edge of the box: the rows where that column shows the bar colour.
int BarRows(const ChartBox& box) {
  int rows = 0;
  for (int y = box.top; y <= box.bottom; ++y) {
    rows += platform::screen.pixels[static_cast<std::size_t>(y) * 640 + box.left] == 15;
  }
  return rows;
}

TEST(SeparationChart, GrowsOneBarPerFrameAndStartsAgainAfterTheHundredth) {
  RunOptions options;
  options.frames = 100;
  RunProgramWithKeys({}, options);
  EXPECT_EQ(display::state.plotRow, 100);
  const ChartBox box = FindChartBox();
  EXPECT_EQ(box.left, 519);  // 3/16 of the width: columns 519 to 639
  EXPECT_EQ(box.right, 639);
  EXPECT_EQ(box.top, 60);  // the middle three quarters of 480 rows
  EXPECT_EQ(box.bottom, 419);
  EXPECT_EQ(BarRows(box), 100);

  options.frames = 101;
  RunProgramWithKeys({}, options);
  EXPECT_EQ(display::state.plotRow, 0);
  EXPECT_EQ(BarRows(box), 1);  // cleared, and this frame's bar drawn on the bottom edge
  EXPECT_EQ(platform::screen.pixels[419 * 640 + box.left], 15);

  options.frames = 102;
  RunProgramWithKeys({}, options);
  EXPECT_EQ(display::state.plotRow, 1);
  EXPECT_EQ(BarRows(box), 2);
}

TEST(SeparationChart, ClearKeyRedrawsTheScreenAndEmptiesTheChart) {
  RunProgramWithKeys({"", "", "", "c"});
  EXPECT_EQ(display::state.plotRow, 1);  // the frame after "C" drew row 1
  EXPECT_EQ(simulation::state.stepCount, 5);
  EXPECT_EQ(ScreenRow(1).substr(0, 15), "double pendulum");
}

}  // namespace
