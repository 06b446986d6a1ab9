#include "frontends/captures/gif_recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontends/common/output_error.h"
#include "platform/atomic_file.h"
#include "platform/palette.h"
#include "support/gif_reading.h"
#include "support/picture_rgb.h"
#include "support/scratch_folder.h"

namespace frontends {
namespace {

using testing_support::GifAnimation;
using testing_support::PictureRgb;
using testing_support::ReadGif;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr RecordingTime kRefresh{1200};

// A picture of `background` with a `width` x `height` block of `colour` at (left, top).
Picture Block(std::uint8_t background, int left, int top, int width, int height,
              std::uint8_t colour) {
  Picture picture{
      kWidth, kHeight,
      std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, background)};
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      picture.pixels[static_cast<std::size_t>(y) * kWidth + x] = colour;
    }
  }
  return picture;
}

class GifRecordingTest : public testing_support::ScratchFolderTest {
 protected:
  struct Shown {
    Picture picture;
    RecordingTime at;
  };
  // Records `shown` ending at `end` into a file and reads it back.
  GifAnimation Record(const std::vector<Shown>& shown, RecordingTime end) {
    const std::filesystem::path file = folder_ / "recording.gif";
    platform::AtomicFile out(file, platform::ExistingName::Replace);
    GifRecording recording(out, file, kWidth, kHeight);
    for (const Shown& s : shown) recording.Add(s.picture, s.at);
    recording.Finish(end, RecordingEnd::Running);
    EXPECT_EQ(out.Commit(), 0);
    size_ = std::filesystem::file_size(file);
    return ReadGif(file);
  }

  std::uintmax_t size_ = 0;
};

TEST_F(GifRecordingTest, PlaysBackEveryPictureInItsColoursLoopingForEver) {
  // Every colour of the palette, then a block moving, then a change at one corner only.
  Picture stripes = Block(0, 0, 0, 1, 1, 0);
  for (std::size_t i = 0; i < stripes.pixels.size(); ++i) stripes.pixels[i] = (i % kWidth) / 4;
  const std::vector<Shown> shown = {
      {stripes, RecordingTime(0)},
      {Block(1, 10, 10, 5, 5, 14), 5 * kRefresh},
      {Block(1, 12, 11, 5, 5, 14), 10 * kRefresh},
      {Block(1, 12, 11, 5, 5, 14), 20 * kRefresh},  // shown again unchanged
      {Block(1, 63, 47, 1, 1, 15), 30 * kRefresh},
  };
  const GifAnimation animation = Record(shown, 36 * kRefresh);
  ASSERT_EQ(animation.width, kWidth);
  ASSERT_EQ(animation.height, kHeight);
  EXPECT_TRUE(animation.loops);
  ASSERT_GE(animation.colourTable.size(), 16u);
  for (int number = 0; number < 16; ++number) {
    EXPECT_EQ(animation.colourTable[number],
              platform::PaletteRgb(16, static_cast<std::uint8_t>(number)));
  }
  // 5, 10, 20 and 30 refresh intervals: 8.33, 16.67, 33.33 and 50 hundredths, the end at 60.
  const std::vector<int> delays = {8, 9, 16, 17, 10};
  ASSERT_EQ(animation.frames.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(animation.frames[i].rgb, PictureRgb(shown[i].picture)) << "frame " << i;
    EXPECT_EQ(animation.frames[i].delay, delays[i]) << "frame " << i;
  }
  EXPECT_EQ(animation.TotalDelay(), 60);
}

TEST_F(GifRecordingTest, ChangedRectangleOnlyKeepsFramesSmall) {
  std::vector<Shown> shown;
  for (int i = 0; i < 100; ++i) {
    Picture picture = Block(0, 0, 0, kWidth, kHeight / 2, 9);
    picture.pixels[static_cast<std::size_t>(40) * kWidth + i % kWidth] = 12;
    shown.push_back({picture, i * 2 * kRefresh});
  }
  const GifAnimation animation = Record(shown, 200 * kRefresh);
  ASSERT_EQ(animation.frames.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(animation.frames[i].rgb, PictureRgb(shown[i].picture)) << "frame " << i;
  }
  // A one-pixel move costs a few dozen bytes, far from a whole 64 x 48 frame each.
  EXPECT_LT(size_, 100u * 40 + 1000);
}

TEST_F(GifRecordingTest, DelayLongerThanAFrameCanHoldGoesOnInEmptyFrames) {
  const Picture first = Block(0, 5, 5, 3, 3, 4);
  const Picture second = Block(0, 6, 5, 3, 3, 4);
  // 700 s and 1 s: 70000 hundredths do not fit the 65535 of one frame.
  const GifAnimation animation =
      Record({{first, RecordingTime(0)}, {second, RecordingTime(700 * 72000)}},
             RecordingTime(701 * 72000));
  EXPECT_EQ(animation.TotalDelay(), 70100);
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(animation.frames[0].delay, 65535);
  EXPECT_EQ(animation.frames[1].delay, 70000 - 65535);
  EXPECT_EQ(animation.frames[1].rgb, PictureRgb(first));
  EXPECT_EQ(animation.frames[2].rgb, PictureRgb(second));
}

// Whether a write fails in the middle (beyond the file's buffer) or at the end, the recording
// or its commit says why.
TEST_F(GifRecordingTest, WriteFailureIsAnOutputError) {
  for (const int frames : {5, 2000}) {
    platform::AtomicFile out("/dev/full", platform::ExistingName::Follow);
    try {
      GifRecording recording(out, "/dev/full", kWidth, kHeight);
      for (int i = 0; i < frames; ++i) {
        recording.Add(Block(0, i % kWidth, 0, 1, kHeight, 3), i * 4 * kRefresh);
      }
      recording.Finish(frames * 4 * kRefresh, RecordingEnd::Running);
      CommitOutput(out, "/dev/full");
      ADD_FAILURE() << frames << " frames: no error";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot write /dev/full: No space left on device")
          << frames << " frames";
    }
  }
}

}  // namespace
}  // namespace frontends
