// The main screen after a few frames, pixel for pixel against pictures kept with the tests.
// ONDREVI2_WRITE_GOLDEN=1 writes them anew (look at them before keeping them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frontends/captures/screen_png.h"
#include "platform/screen.h"
#include "support/png_reading.h"
#include "support/program_run.h"

namespace {

struct GoldenCase {
  const char* name;
  testing_support::Adapter adapter;
  const char* videoDat;
  const char* picture;
};

class GoldenScreen : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreen, MatchesTheKeptPicture) {
  const GoldenCase& c = GetParam();
  testing_support::RunOptions options;
  options.adapter = c.adapter;
  options.videoDat = c.videoDat;
  options.frames = 40;
  // No keys are passed, so the picture depends only on the options above. The run leaves its
  // result in the global platform::screen, which is what gets written below.
  testing_support::RunProgramWithKeys({}, options);

  const std::filesystem::path golden = std::filesystem::path(ONDREVI2_TEST_DATA) / c.picture;
  // Writing comes before the comparison, so in this mode the test reads back the picture it has
  // just written and compares the screen with itself.
  if (std::getenv("ONDREVI2_WRITE_GOLDEN") != nullptr) {
    frontends::WriteScreenPng(platform::screen, golden);
  }
  const std::filesystem::path shot = std::filesystem::temp_directory_path() / c.picture;
  // The screen takes the same way through the PNG writer and reader as the kept picture, so both
  // sides arrive in the same form.
  frontends::WriteScreenPng(platform::screen, shot);
  const testing_support::Picture expected = testing_support::ReadPng(golden);
  const testing_support::Picture actual = testing_support::ReadPng(shot);
  // Removed before the first assertion, because a failing ASSERT returns at once and would leave
  // the file behind.
  std::filesystem::remove(shot);
  // Sizes must match before the loop, which uses the index range of one picture to read the other.
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int differing = 0;
  for (std::size_t i = 0; i < actual.rgb.size(); ++i) differing += actual.rgb[i] != expected.rgb[i];
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

INSTANTIATE_TEST_SUITE_P(Modes, GoldenScreen,
                         ::testing::Values(GoldenCase{"Vga", testing_support::Adapter::Vga, "3,2.7",
                                                      "main_screen_mode12.png"},
                                           GoldenCase{"Cga", testing_support::Adapter::Cga, "1,2.7",
                                                      "main_screen_mode2.png"}),
                         testing_support::CaseName());

}  // namespace
