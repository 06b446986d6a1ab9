#include "frontends/captures/capture_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/captures/scaled_picture.h"
#include "platform/screen.h"
#include "support/gif_reading.h"
#include "support/picture_rgb.h"
#include "support/png_reading.h"
#include "support/scratch_folder.h"

namespace frontends {
namespace {

namespace fs = std::filesystem;
using Clock = CaptureThread::Clock;

platform::ScreenState Screen(int mode, std::uint8_t colour) {
  platform::ScreenState shown = platform::ClearedScreen(*platform::FindMode(mode));
  for (std::size_t i = 0; i < shown.pixels.size(); i += 7) shown.pixels[i] = colour;
  return shown;
}

std::vector<std::uint32_t> ScaledRgb(const platform::ScreenState& shown) {
  Picture picture;
  ScalePicture(shown, 2, picture);
  return testing_support::PictureRgb(picture);
}

class CaptureThreadTest : public testing_support::ScratchFolderTest {
 protected:
};

TEST_F(CaptureThreadTest, WritesTheScaledPictureAndARecordingOfItsTime) {
  const fs::path captures = folder_ / "captures";
  const platform::ScreenState first = Screen(2, 1);
  const platform::ScreenState second = Screen(12, 4);
  const Clock::time_point start = Clock::now();
  testing::internal::CaptureStderr();
  {
    CaptureThread capture(captures, 2);
    capture.Screenshot(first);
    capture.StartRecording(first, start);
    EXPECT_TRUE(capture.Recording());
    capture.Shown(second, start + std::chrono::milliseconds(500));
    capture.StopRecording(start + std::chrono::milliseconds(1250));
    EXPECT_FALSE(capture.Recording());
  }
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing_support::FolderEntries(captures),
            (std::vector<std::string>{"recording-0001.gif", "screenshot-0001.png"}));
  EXPECT_EQ(reported, "ondrevi2: wrote " + (captures / "screenshot-0001.png").string() +
                          "\nondrevi2: wrote " + (captures / "recording-0001.gif").string() + "\n");

  const testing_support::Picture png = testing_support::ReadPng(captures / "screenshot-0001.png");
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 960);
  EXPECT_EQ(png.rgb, ScaledRgb(first));
  const testing_support::GifAnimation gif =
      testing_support::ReadGif(captures / "recording-0001.gif");
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delay, 50);
  EXPECT_EQ(gif.frames[0].rgb, ScaledRgb(first));
  EXPECT_EQ(gif.frames[1].delay, 75);
  EXPECT_EQ(gif.frames[1].rgb, ScaledRgb(second));
}

TEST_F(CaptureThreadTest, NumbersAfterTheHighestAndNeverOverwrites) {
  for (const char* name : {"screenshot-0003.png", "screenshot-0001.png", "screenshot-x.png",
                           "screenshot-0010.gif", "recording-0009.gif"}) {
    std::ofstream(folder_ / name) << "older";
  }
  testing::internal::CaptureStderr();
  {
    CaptureThread capture(folder_, 1);
    capture.Screenshot(Screen(12, 2));
    capture.Screenshot(Screen(12, 3));
    capture.StartRecording(Screen(9, 5), Clock::now());
    capture.StopRecording(Clock::now());
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(
      testing_support::FolderEntries(folder_),
      (std::vector<std::string>{"recording-0009.gif", "recording-0010.gif", "screenshot-0001.png",
                                "screenshot-0003.png", "screenshot-0004.png", "screenshot-0005.png",
                                "screenshot-0010.gif", "screenshot-x.png"}));
  for (const char* name : {"screenshot-0003.png", "recording-0009.gif"}) {
    std::ifstream in(folder_ / name);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "older") << name;
  }
}

TEST_F(CaptureThreadTest, AFolderThatCannotBeMadeStopsTheRecordingWithAMessage) {
  std::ofstream(folder_ / "plain") << "a file, not a folder";
  const fs::path captures = folder_ / "plain" / "captures";
  testing::internal::CaptureStderr();
  {
    CaptureThread capture(captures, 1);
    capture.StartRecording(Screen(12, 1), Clock::now());
    for (int i = 0; i < 500 && capture.Recording(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(capture.Recording()) << "the failed recording still counts as running";
    capture.Shown(Screen(12, 2), Clock::now());
    // A new recording after the failure fails as well, and is reported again.
    capture.StartRecording(Screen(12, 3), Clock::now());
    capture.Screenshot(Screen(12, 3));
  }
  const std::string reported = testing::internal::GetCapturedStderr();
  const std::string message =
      "ondrevi2: cannot make the folder " + captures.string() + ": Not a directory\n";
  EXPECT_EQ(reported, message + message + message);
  EXPECT_EQ(testing_support::FolderEntries(folder_), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace frontends
