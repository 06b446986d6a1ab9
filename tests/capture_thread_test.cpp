/*
 * Runs a CaptureThread on scratch folders and checks the files it leaves and the reports it makes.
 * Each test hands it screens inside an inner scope or callback and reads the folder and the log
 * only after that has ended, because the files are written on another thread and the object's
 * destruction waits for the work still queued. Pictures are decoded back to RGB and compared with
 * the same screens scaled directly, while delays follow from the time points passed in, not from
 * how long the test really took.
 */
#include "frontends/captures/capture_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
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

// `mode` has to be one that FindMode knows, since its result is dereferenced directly. Pixels 0,
// 7, 14 and so on take the colour and the rest stay cleared, so the picture has detail yet still
// compresses well.
platform::ScreenState Screen(int mode, std::uint8_t colour) {
  platform::ScreenState shown = platform::ClearedScreen(*platform::FindMode(mode));
  for (std::size_t i = 0; i < shown.pixels.size(); i += 7) shown.pixels[i] = colour;
  return shown;
}

// The factor 2 has to match the scale given to the CaptureThread whose files are compared with
// this.
std::vector<std::uint32_t> ScaledRgb(const platform::ScreenState& shown) {
  Picture picture;
  ScalePicture(shown, 2, picture);
  return testing_support::PictureRgb(picture);
}

// A screen of `mode` whose every pixel is one of its first 16 colours at random: pictures that
// hardly compress.
platform::ScreenState Noise(int mode, std::uint32_t seed) {
  platform::ScreenState shown = platform::ClearedScreen(*platform::FindMode(mode));
  for (std::uint8_t& pixel : shown.pixels) {
    // The unsigned product wraps modulo 2^32, so a seed gives the same picture on every run. The
    // top four bits are taken, a value from 0 to 15, because the low bits of such a generator
    // repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    pixel = static_cast<std::uint8_t>(seed >> 28);
  }
  return shown;
}

// What the thread told, in order: "wrote FILE", or "screenshot failed: MESSAGE [REASON]" and
// likewise for a recording.
class ReportLog {
 public:
  // The callbacks hold `this`, so the log must outlive the CaptureThread they are given to; the
  // fixture's member does, as each thread object ends within its test.
  CaptureReports Reports() {
    return {[this](const fs::path& file) { Add("wrote " + file.string()); },
            [this](CaptureKind kind, const OutputError& error) {
              Add(std::string(kind == CaptureKind::Screenshot ? "screenshot" : "recording") +
                  " failed: " + error.what() + " [" + error.reason() + "]");
            }};
  }
  // Returns a copy made under the lock, as the callbacks may add lines from the capture thread
  // meanwhile.
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Waits up to 5 s for a recording to count as stopped.
void AwaitStop(const CaptureThread& capture) {
  // 500 rounds of 10 ms. It returns in either case, so the caller has to check Recording() itself
  // to tell a stop from a timeout.
  for (int i = 0; i < 500 && capture.Recording(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class CaptureThreadTest : public testing_support::ScratchFolderTest {
 protected:
  ReportLog log_;
};

TEST_F(CaptureThreadTest, WritesTheScaledPictureAndARecordingOfItsTime) {
  const fs::path captures = folder_ / "captures";
  const platform::ScreenState first = Screen(2, 1);
  const platform::ScreenState second = Screen(12, 4);
  const Clock::time_point start = Clock::now();
  {
    CaptureThread capture(captures, 2, log_.Reports());
    capture.Screenshot(first);
    capture.StartRecording(first, start);
    EXPECT_TRUE(capture.Recording());
    // GIF delays count hundredths of a second. The first picture shows from 0 to 500 ms, a delay
    // of 50, and the second from 500 to 1250 ms, a delay of 75.
    capture.Shown(second, start + std::chrono::milliseconds(500));
    capture.StopRecording(start + std::chrono::milliseconds(1250), RecordingEnd::Running);
    // The recording stops counting at once, even if its file is still to be finished on the other
    // thread.
    EXPECT_FALSE(capture.Recording());
  }
  EXPECT_EQ(testing_support::FolderEntries(captures),
            (std::vector<std::string>{"recording-0001.gif", "screenshot-0001.png"}));
  // The screenshot is reported first: it was asked for first, and a recording's file is complete
  // only after its stop.
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"wrote " + (captures / "screenshot-0001.png").string(),
                                      "wrote " + (captures / "recording-0001.gif").string()}));

  const testing_support::Picture png = testing_support::ReadPng(captures / "screenshot-0001.png");
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 960);
  EXPECT_EQ(png.rgb, ScaledRgb(first));
  const testing_support::GifAnimation gif =
      testing_support::ReadGif(captures / "recording-0001.gif");
  // Asserted rather than expected, because the lines below index both frames.
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[0].delay, 50);
  EXPECT_EQ(gif.frames[0].rgb, ScaledRgb(first));
  EXPECT_EQ(gif.frames[1].delay, 75);
  EXPECT_EQ(gif.frames[1].rgb, ScaledRgb(second));
}

// The window stops a recording in a pause (or any wait for a key) on a still picture, which
// then stands long enough to be seen before the loop starts again; stopped while the run goes
// on, the last picture lasts as long as it was shown.
TEST_F(CaptureThreadTest, ARecordingStoppedInAWaitHoldsItsLastPicture) {
  struct Case {
    const char* name;
    RecordingEnd how;
    int stopMilliseconds;
    int lastDelay;
  };
  // The second picture appears at 500 ms. Stopped at 600 ms while running, it keeps its 100 ms, a
  // delay of 10; in a wait the same 100 ms are raised to the 2 s hold, 200. Stopped at 3500 ms it
  // has already stood for 3000 ms, more than the hold, so 300 is kept.
  const Case cases[] = {
      {"stopped running", RecordingEnd::Running, 600, 10},
      {"stopped in a wait at once", RecordingEnd::Waiting, 600, 200},
      {"stopped after a wait longer than the hold", RecordingEnd::Waiting, 3500, 300},
  };
  const platform::ScreenState first = Screen(12, 1);
  const platform::ScreenState second = Screen(12, 4);
  for (const Case& c : cases) {
    // A folder for each case, so that every recording is numbered 0001.
    const fs::path captures = folder_ / c.name;
    const Clock::time_point start = Clock::now();
    {
      CaptureThread capture(captures, 1, log_.Reports());
      capture.StartRecording(first, start);
      capture.Shown(second, start + std::chrono::milliseconds(500));
      capture.StopRecording(start + std::chrono::milliseconds(c.stopMilliseconds), c.how);
    }
    const testing_support::GifAnimation gif =
        testing_support::ReadGif(captures / "recording-0001.gif");
    ASSERT_EQ(gif.frames.size(), 2u) << c.name;
    EXPECT_EQ(gif.frames[0].delay, 50) << c.name;
    EXPECT_EQ(gif.frames[1].delay, c.lastDelay) << c.name;
  }
}

TEST_F(CaptureThreadTest, NumbersAfterTheHighestAndNeverOverwrites) {
  // Only the kind's own names with a number count: the highest screenshot is 0003, since 0010 has
  // a GIF's ending and x is no number. The next ones are therefore 0004 and 0005, with the gap at
  // 0002 left open, and the recording after 0009 is 0010.
  for (const char* name : {"screenshot-0003.png", "screenshot-0001.png", "screenshot-x.png",
                           "screenshot-0010.gif", "recording-0009.gif"}) {
    std::ofstream(folder_ / name) << "older";
  }
  {
    CaptureThread capture(folder_, 1, log_.Reports());
    capture.Screenshot(Screen(12, 2));
    capture.Screenshot(Screen(12, 3));
    capture.StartRecording(Screen(9, 5), Clock::now());
    capture.StopRecording(Clock::now(), RecordingEnd::Running);
  }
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
  // A plain file stands where a parent folder is needed, so making the folder below it fails with
  // "Not a directory".
  std::ofstream(folder_ / "plain") << "a file, not a folder";
  const fs::path captures = folder_ / "plain" / "captures";
  {
    CaptureThread capture(captures, 1, log_.Reports());
    capture.StartRecording(Screen(12, 1), Clock::now());
    // The failure happens on the other thread, so the test has to wait before it can ask for the
    // state.
    AwaitStop(capture);
    EXPECT_FALSE(capture.Recording()) << "the failed recording still counts as running";
    // A picture shown after the failure belongs to no recording and must add no report: the log
    // below has just two recording lines, one for each start.
    capture.Shown(Screen(12, 2), Clock::now());
    // A new recording after the failure fails as well, and is reported again.
    capture.StartRecording(Screen(12, 3), Clock::now());
    capture.Screenshot(Screen(12, 3));
  }
  const std::string message = " failed: cannot make the folder " + captures.string() +
                              ": Not a directory [Not a directory]";
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"recording" + message, "recording" + message,
                                                    "screenshot" + message}));
  EXPECT_EQ(testing_support::FolderEntries(folder_), std::vector<std::string>{"plain"});
}

// A disk that fills up while a recording runs: the recording stops, told once, and leaves
// nothing behind; a screenshot that still fits is written.
TEST_F(CaptureThreadTest, ARecordingThatOutgrowsTheDiskStopsAndIsToldOnce) {
  const fs::path captures = folder_ / "captures";
  // The thread object lives inside the callback, so its last writes also happen under the limit. A
  // noisy mode 12 screen has 640 x 480 pixels of 4 random bits, about 150 KB, well over the 64 KB
  // allowed.
  testing_support::WithFileSizeLimit(64 * 1024, [&] {
    CaptureThread capture(captures, 1, log_.Reports());
    const Clock::time_point start = Clock::now();
    capture.StartRecording(Noise(12, 1), start);
    // Each noisy frame is larger than the disk's room; the first is written once the second
    // decides how long it shows.
    for (int frame = 1; frame <= 3; ++frame) {
      capture.Shown(Noise(12, frame + 1), start + std::chrono::milliseconds(100 * frame));
    }
    AwaitStop(capture);
    EXPECT_FALSE(capture.Recording()) << "a recording whose file failed still counts as running";
    // The recording has already failed, so neither this picture nor the stop may report it a
    // second time.
    capture.Shown(Noise(12, 9), start + std::chrono::seconds(1));
    capture.StopRecording(start + std::chrono::seconds(2), RecordingEnd::Running);
    // The sparse screen compresses to less than the limit, which shows that the thread goes on
    // working after a failed recording.
    capture.Screenshot(Screen(12, 3));
  });
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"recording failed: cannot write " +
                                          (captures / "recording-0001.gif").string() +
                                          ": File too large [File too large]",
                                      "wrote " + (captures / "screenshot-0001.png").string()}));
  // The broken recording leaves neither its own name nor a temporary file in the folder.
  EXPECT_EQ(testing_support::FolderEntries(captures),
            std::vector<std::string>{"screenshot-0001.png"});
}

}  // namespace
}  // namespace frontends
