// A recording goes on across restarts of the program, as a window's would. The recording's
// times are the page's clock, as the window's are its clock: a picture counts
// from the poll that shows it. The page's screen is the one the program shows or is about to
// (the page's controls act between its polls), as for the window's keys.
#include "frontends/web/page_captures.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontends/captures/gif_frame_schedule.h"
#include "frontends/captures/gif_recording.h"
#include "frontends/captures/scaled_picture.h"
#include "frontends/common/output_error.h"
#include "frontends/common/pixel_format.h"
#include "frontends/web/page_api.h"
#include "platform/atomic_file.h"
#include "platform/screen.h"

// JavaScript, kept as written.
// clang-format off
EM_JS(void, PageRecordingFrame,
      (const char* type, const void* rgba, int width, int height, int hundredths), {
  ondrevi2Tell(UTF8ToString(type),
               {rgba: new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                hundredths},
               false);
});
// clang-format on

namespace frontends {
namespace {

using Clock = std::chrono::steady_clock;

// The window's captures: the picture of --scale 2.
constexpr int kScale = 2;
constexpr char kGifFile[] = "/ondrevi2-recording.gif";

// `picture` as RGBA bytes of the standard palette into `rgba`.
void ToRgba(const Picture& picture, std::vector<std::uint32_t>& rgba) {
  rgba.resize(picture.pixels.size());
  std::transform(picture.pixels.begin(), picture.pixels.end(), rgba.begin(),
                 [](std::uint8_t number) { return PalettePixel(16, number, kRgbaBytes); });
}

Picture PictureOf(const platform::ScreenState& shown) {
  Picture picture;
  ScalePicture(shown, kScale, picture);
  return picture;
}

// A recording under way: a GIF written as it goes, or the frames of an MP4 handed to the page.
class PageRecording {
 public:
  PageRecording(bool gif, const platform::ScreenState& shown) : start_(Clock::now()) {
    if (gif) {
      out_.emplace(kGifFile, platform::ExistingName::Replace);
      gif_ = std::make_unique<GifRecording>(*out_, kGifFile, 640 * kScale, 480 * kScale);
    }
    Shown(shown);
  }

  void Shown(const platform::ScreenState& shown) {
    generation_ = shown.generation;
    const RecordingTime at = Since();
    if (gif_ != nullptr) {
      gif_->Add(PictureOf(shown), at);
    } else {
      frames_.Shown(PictureOf(shown), at);
      HandOver();
    }
  }

  std::uint64_t Generation() const { return generation_; }

  // Ends the recording now, as `how` says; the GIF's bytes (nothing for an MP4, whose frames
  // went out).
  std::string Stop(RecordingEnd how) {
    const RecordingTime at = Since();
    if (gif_ == nullptr) {
      frames_.End(at, how);
      HandOver();
      return std::string();
    }
    gif_->Finish(at, how);
    gif_.reset();
    CommitOutput(*out_, kGifFile);
    out_.reset();
    std::string bytes;
    if (std::FILE* file = std::fopen(kGifFile, "rb")) {
      char buffer[65536];
      std::size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
      std::fclose(file);
    }
    std::filesystem::remove(kGifFile);
    return bytes;
  }

 private:
  RecordingTime Since() const {
    return std::chrono::duration_cast<RecordingTime>(Clock::now() - start_);
  }

  void HandOver() {
    for (auto& frame : frames_.TakeDecided()) {
      ToRgba(frame.picture, rgba_);
      PageRecordingFrame(page_event::kRecordingFrame, rgba_.data(), frame.picture.width,
                         frame.picture.height, static_cast<int>(frame.delay));
    }
  }

  Clock::time_point start_;
  std::uint64_t generation_ = 0;
  std::optional<platform::AtomicFile> out_;
  std::unique_ptr<GifRecording> gif_;
  GifFrameSchedule<Picture> frames_;
  std::vector<std::uint32_t> rgba_;
};

std::optional<PageRecording> recording;
std::string recorded;  // the GIF of the last recording stopped
// Whether the program's poll under way, or the last one, is a wait's: the page's controls act
// while the program sleeps in a poll.
bool programWaits = false;

}  // namespace

PageCaptures::PageCaptures(platform::Backend& inner) : inner_(inner) {}

PageCaptures::~PageCaptures() = default;

std::string PageCaptures::PollKey(const platform::ScreenState& shown, bool waiting) {
  programWaits = waiting;
  if (recording && shown.generation != recording->Generation()) {
    try {
      recording->Shown(shown);
    } catch (const OutputError& error) {
      FailForThePage(error.what());
      recording.reset();
    }
  }
  return inner_.PollKey(shown, waiting);
}

}  // namespace frontends

// The picture "save picture" saves: the screen as the window's Ctrl+F5 saves it, 1280 x 960
// RGBA bytes.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* ondrevi2_picture() {
  using frontends::kScale;
  constexpr frontends::PictureSize kSize{640 * kScale, 480 * kScale};
  static std::vector<std::uint32_t> rgba(static_cast<std::size_t>(kSize.width) * kSize.height);
  frontends::ScalePictureArea(platform::screen, kSize, {0, 0, kSize.width, kSize.height},
                              frontends::kRgbaBytes, rgba.data(), kSize.width);
  return rgba.data();
}

// A recording of the screen shown.
extern "C" EMSCRIPTEN_KEEPALIVE int ondrevi2_record_start(int gif) {
  using frontends::recording;
  recording.reset();
  try {
    recording.emplace(gif != 0, platform::screen);
  } catch (const frontends::OutputError& error) {
    frontends::FailForThePage(error.what());
    return 0;
  }
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_record_stop() {
  using frontends::recording;
  frontends::recorded.clear();
  if (!recording) {
    frontends::FailForThePage("no recording is under way");
    return nullptr;
  }
  try {
    frontends::recorded =
        recording->Stop(frontends::programWaits ? frontends::RecordingEnd::Waiting
                                                : frontends::RecordingEnd::Running);
  } catch (const frontends::OutputError& error) {
    frontends::FailForThePage(error.what());
    recording.reset();
    return nullptr;
  }
  recording.reset();
  return frontends::recorded.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int ondrevi2_recording_size() {
  return static_cast<int>(frontends::recorded.size());
}
