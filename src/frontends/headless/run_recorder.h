// A headless run recorded as a GIF that plays at the speed the window shows the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontends/captures/gif_frame_schedule.h"
#include "frontends/captures/gif_recording.h"
#include "frontends/common/output_error.h"
#include "frontends/headless/headless_backend.h"
#include "platform/atomic_file.h"
#include "platform/backend.h"
#include "platform/screen.h"

namespace frontends {

// Passes every call on to `inner`, and records each changed screen a poll shows, as a
// scale x 640 x 480 picture, at the time the window would show it: a frame of the step loop
// lasts one refresh interval plus its idle, and inside a wait each poll that finds no key (each
// of the script's idle polls) one refresh interval; a key found there takes no time.
class RunRecorder : public platform::Backend {
 public:
  // Starts the recording of `file` (under a temporary name until Finish). Raises OutputError
  // when it cannot be written there.
  RunRecorder(HeadlessBackend& inner, const std::filesystem::path& file, int scale);

  std::string PollKey(const platform::ScreenState& shown, bool waiting) override;
  void DropTypedAhead() override { inner_.DropTypedAhead(); }
  void Idle(std::int64_t iterations) override;
  void End() override { inner_.End(); }

  // After the run: records `screen` as the stop left it (for one refresh interval, as the
  // next poll would have shown it, when it is new; held when the run stopped in a wait) and
  // puts the file in place. Raises OutputError when writing failed at any point; no file is
  // left then.
  void Finish(const platform::ScreenState& shown);

 private:
  void Show(const platform::ScreenState& shown);
  // The time the last poll stood for goes by.
  void Pass(bool waiting);

  HeadlessBackend& inner_;
  int scale_;
  std::filesystem::path file_;
  std::optional<platform::AtomicFile> out_;
  std::unique_ptr<GifRecording> recording_;
  std::optional<OutputError> failure_;
  RecordingTime now_{0};
  RecordingTime lastShown_{0};
  bool shownAny_ = false;
  bool lastPollWaited_ = false;
  std::uint64_t shownGeneration_ = 0;
};

}  // namespace frontends
