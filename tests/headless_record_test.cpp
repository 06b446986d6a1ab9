// Recordings and 4:3 pictures made by the built ondrevi2-headless, read back as a user's
// player would show them and held against the pictures the program shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/captures/scaled_picture.h"
#include "platform/screen.h"
#include "support/gif_reading.h"
#include "support/headless_cli.h"
#include "support/picture_rgb.h"
#include "support/png_reading.h"
#include "support/program_run.h"
#include "support/program_texts.h"

namespace {

namespace fs = std::filesystem;

using testing_support::GifAnimation;
using testing_support::ReadGif;
using testing_support::ReadPng;

using testing_support::kVgaVideoDat;

// When each frame of the animation begins, in hundredths.
std::vector<int> Starts(const GifAnimation& animation) {
  std::vector<int> starts;
  int at = 0;
  for (const GifAnimation::Frame& frame : animation.frames) {
    starts.push_back(at);
    at += frame.delay;
  }
  return starts;
}

class HeadlessRecord : public testing_support::HeadlessCliTest {
 protected:
  // The files in the test folder besides "work" and the run's out.txt and err.txt.
  std::vector<std::string> Outputs() const {
    std::vector<std::string> names;
    for (const std::string& name : testing_support::FolderEntries(folder_)) {
      if (name != "work" && name != "out.txt" && name != "err.txt") names.push_back(name);
    }
    return names;
  }
};

// 120 frames of the default run at 60 a second are 2 s. A GIF frame shows what the window
// showed at its start, to the hundredth: frame n of the run is on screen from (n - 1) / 60 s,
// so 5 frames in 6 are seen, each for 2 hundredths, and the last one closes the recording.
TEST_F(HeadlessRecord, DefaultRunPlaysItsFramesAtTheWindowsSpeed) {
  WriteVideoDat(kVgaVideoDat);
  const auto outcome = Run(
      {"--workdir", "work", "--frames", "120", "--record", "run.gif", "--screenshot", "last.png"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "frame limit\n");

  std::vector<std::vector<std::uint32_t>> shown(1);  // shown[n]: frame n's picture
  testing_support::RunOptions options;
  options.frames = 120;
  options.onFrame = [&shown](int) {
    frontends::Picture picture;
    frontends::ScalePicture(platform::screen, 1, picture);
    shown.push_back(testing_support::PictureRgb(picture));
  };
  testing_support::RunProgramWithKeys({}, options);
  ASSERT_EQ(shown.size(), 121u);

  const GifAnimation animation = ReadGif(folder_ / "run.gif");
  ASSERT_EQ(animation.width, 640);
  ASSERT_EQ(animation.height, 480);
  EXPECT_TRUE(animation.loops);
  EXPECT_EQ(animation.TotalDelay(), 200);
  ASSERT_EQ(animation.frames.size(), 100u);
  const std::vector<int> starts = Starts(animation);
  for (std::size_t k = 0; k < animation.frames.size(); ++k) {
    EXPECT_EQ(animation.frames[k].delay, 2) << "frame " << k;
    // The last frame of the run whose start, rounded to the hundredth, is not after this one's.
    int n = 1;
    while (n < 120 && (n * 100 + 30) / 60 <= starts[k]) ++n;
    ASSERT_EQ(animation.frames[k].rgb, shown[static_cast<std::size_t>(n)])
        << "GIF frame " << k << " at " << starts[k] << " should show frame " << n;
  }
  EXPECT_EQ(animation.frames.back().rgb, shown[120]);
  EXPECT_EQ(ReadPng(folder_ / "last.png").rgb, shown[120]);
}

// Frames 1 to 29, "P" at frame 30's poll, a second of polls in the pause, any key, 20 frames,
// "N" at frame 51, half a second in the first field, five defaults, the restart, frames 52 to
// 100: 99 frames, 90 polls finding no key and the last picture, 190 refresh intervals.
TEST_F(HeadlessRecord, PauseAndDialogHoldTheirPicturesForTheirPolls) {
  WriteVideoDat(kVgaVideoDat);
  const std::string pause = "{idle 29}P";
  const std::string dialog = pause + "{idle 60}x{idle 20}N";
  ASSERT_EQ(Run({"--workdir", "work", "--keys", pause, "--screenshot", "paused.png"}).status, 0);
  ASSERT_EQ(Run({"--workdir", "work", "--keys", dialog, "--screenshot", "dialog.png"}).status, 0);
  const auto outcome =
      Run({"--workdir", "work", "--keys", dialog + "{idle 30}{enter}{enter}{enter}{enter}{enter}",
           "--frames", "100", "--record", "run.gif", "--screenshot", "last.png"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;

  const GifAnimation animation = ReadGif(folder_ / "run.gif");
  EXPECT_EQ(animation.TotalDelay(), 317);  // 190 / 60 s
  const std::vector<int> starts = Starts(animation);
  const auto frameAt = [&](int start) -> const GifAnimation::Frame* {
    for (std::size_t k = 0; k < starts.size(); ++k) {
      if (starts[k] == start) return &animation.frames[k];
    }
    ADD_FAILURE() << "no frame starts at " << start;
    return nullptr;
  };
  // The pause's prompt comes with its first poll, one refresh interval after frame 30's at
  // 29 / 60 s, and stays until frame 31 at 1.5 s.
  const GifAnimation::Frame* paused = frameAt(50);
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->delay, 100);
  EXPECT_EQ(paused->rgb, ReadPng(folder_ / "paused.png").rgb);
  // The parameter screen comes at 111 / 60 s (1.85 s), one hundredth after the frame before
  // it could end, so its frame begins at 1.86 s; the restart shows frame 52 at 2.35 s.
  const GifAnimation::Frame* parameters = frameAt(186);
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->delay, 49);
  EXPECT_EQ(parameters->rgb, ReadPng(folder_ / "dialog.png").rgb);
  EXPECT_EQ(animation.frames.back().rgb, ReadPng(folder_ / "last.png").rgb);
}

// A paused recording's last frame delay: a run that stops in a wait for a key (the pause, the
// help page, a question) ends its GIF on that still picture for at least two seconds before
// the loop starts again; one that stops while the animation runs ends on its last picture's
// own time. Each last frame is the screen at the stop, starting where the picture came.
TEST_F(HeadlessRecord, ARunStoppedInAWaitHoldsItsLastFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> stop;
    int lastStart;  // hundredths
    int lastDelay;
  };
  const Case cases[] = {
      {"the pause", {"--keys", "{idle 29}P"}, 50, 200},
      {"a pause of five seconds", {"--keys", "{idle 29}P{idle 300}"}, 50, 500},
      {"the help page", {"--keys", "{idle 29}H"}, 50, 200},
      {"the parameter screen's first question", {"--keys", "{idle 29}N"}, 50, 200},
      {"the keys used up while running", {"--keys", "{idle 29}"}, 48, 2},
      {"the frame limit", {"--frames", "30"}, 48, 2},
  };
  WriteVideoDat(kVgaVideoDat);
  for (const Case& c : cases) {
    std::vector<std::string> options = {"--workdir", "work",         "--record",
                                        "run.gif",   "--screenshot", "last.png"};
    options.insert(options.end(), c.stop.begin(), c.stop.end());
    const auto outcome = Run(options);
    ASSERT_EQ(outcome.status, 0) << c.name << ": " << outcome.err;
    const GifAnimation animation = ReadGif(folder_ / "run.gif");
    ASSERT_FALSE(animation.frames.empty()) << c.name;
    EXPECT_EQ(Starts(animation).back(), c.lastStart) << c.name;
    EXPECT_EQ(animation.frames.back().delay, c.lastDelay) << c.name;
    EXPECT_EQ(animation.frames.back().rgb, ReadPng(folder_ / "last.png").rgb) << c.name;
  }
}

// The CGA screen, 640 x 200, at scale 2: every row shown 4 or 5 times, every column twice.
TEST_F(HeadlessRecord, ScaledPicturesOfTheCgaScreenUseItsPixelsWhole) {
  WriteVideoDat(" 1             2.3 \r\n");
  ASSERT_EQ(Run({"--workdir", "work", "--frames", "40", "--screenshot", "own.png"}).status, 0);
  const auto outcome = Run({"--workdir", "work", "--frames", "40", "--scale", "2", "--screenshot",
                            "scaled.png", "--record", "run.gif"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const testing_support::Picture own = ReadPng(folder_ / "own.png");
  const testing_support::Picture scaled = ReadPng(folder_ / "scaled.png");
  ASSERT_EQ(own.width, 640);
  ASSERT_EQ(own.height, 200);
  ASSERT_EQ(scaled.width, 1280);
  ASSERT_EQ(scaled.height, 960);
  int wrong = 0;
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) {
      if (scaled.At(x, y) != own.At(x / 2, y * 200 / 960)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  const GifAnimation animation = ReadGif(folder_ / "run.gif");
  ASSERT_EQ(animation.width, 1280);
  ASSERT_EQ(animation.height, 960);
  EXPECT_EQ(animation.TotalDelay(), 67);  // 40 / 60 s
  EXPECT_EQ(animation.frames.back().rgb, scaled.rgb);
}

TEST_F(HeadlessRecord, UnwritableRecordingStopsBeforeTheRun) {
  WriteVideoDat(kVgaVideoDat);
  std::ofstream(folder_ / "plain") << "a file, not a folder";
  for (const char* file : {"missing/run.gif", "plain/run.gif", "."}) {
    const auto outcome =
        Run({"--workdir", "work", "--frames", "10", "--record", file, "--trace", "trace.csv"});
    EXPECT_EQ(outcome.status, 1) << file;
    EXPECT_EQ(outcome.err.rfind("ondrevi2-headless: cannot write " + std::string(file) + ": ", 0),
              0u)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("frame limit"), std::string::npos)
        << "the run started: " << outcome.err;
    EXPECT_FALSE(fs::exists(folder_ / "trace.csv")) << file;
  }
}

// A file-size limit makes the writes fail part way: the run still ends as it would, the other
// outputs are written, an earlier recording of the name stays as it was, nothing else is left.
TEST_F(HeadlessRecord, FailedWriteKeepsTheEarlierFileAndLeavesNoPart) {
  WriteVideoDat(kVgaVideoDat);
  for (const bool earlier : {false, true}) {
    if (earlier) std::ofstream(folder_ / "run.gif") << "earlier";
    const auto outcome =
        Run({"--workdir", "work", "--frames", "600", "--record", "run.gif", "--text", "screen.txt"},
            "ulimit -f 64 && trap '' XFSZ &&");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "frame limit\nondrevi2-headless: cannot write run.gif: File too large\n");
    if (earlier) {
      EXPECT_EQ(Outputs(), (std::vector<std::string>{"run.gif", "screen.txt"}));
      EXPECT_EQ(testing_support::FileBytes(folder_ / "run.gif"), "earlier");
    } else {
      EXPECT_EQ(Outputs(), std::vector<std::string>{"screen.txt"});
    }
  }
}

}  // namespace
