// A window's screenshots and recordings, encoded and written on a thread of their own, so that
// the thread running the program only copies the screen it shows.
//
// Files go to a folder of their own as screenshot-0001.png, recording-0001.gif, run-0001.txt and
// so on (see NumberedFile). Every file written, and every failure, is told to the caller's
// CaptureReports.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "frontends/captures/bounded_queue.h"
#include "frontends/captures/gif_frame_schedule.h"
#include "frontends/common/output_error.h"
#include "platform/screen.h"

namespace frontends {

enum class CaptureKind { Screenshot, Recording, Run };

// What became of the captures, told on the encoding thread, one at a time, in the order they
// were asked for. Neither may throw.
struct CaptureReports {
  // A file is in place under this name.
  std::function<void(const std::filesystem::path& file)> written;
  // A screenshot, a recording or a run's file failed; the error names the file or folder and
  // the reason. A recording stops at its first failure, its file given up.
  std::function<void(CaptureKind kind, const OutputError& error)> failed;
};

class CaptureThread {
 public:
  using Clock = std::chrono::steady_clock;

  // The pictures are `scale` x 640 x 480 (see ScalePicture); `folder` is made when needed.
  CaptureThread(std::filesystem::path folder, int scale, CaptureReports reports);
  // Ends a recording still running (its file is kept), writes what is asked and joins.
  ~CaptureThread();
  CaptureThread(const CaptureThread&) = delete;
  CaptureThread& operator=(const CaptureThread&) = delete;

  // Saves `shown` as the next screenshot.
  void Screenshot(const platform::ScreenState& shown);
  // Saves `text` (a shared run's link) as the next run file.
  void SaveRun(std::string text);
  // Starts a recording with `shown`, which is on screen from `now`.
  void StartRecording(const platform::ScreenState& shown, Clock::time_point now);
  // While recording: `shown` is on screen from `now`.
  void Shown(const platform::ScreenState& shown, Clock::time_point now);
  // Ends the recording at `now`, as `how` says, and puts its file in place.
  void StopRecording(Clock::time_point now, RecordingEnd how);
  // Whether a recording runs: from StartRecording to StopRecording, or until its file failed.
  bool Recording() const { return recording_ && failedRecording_ != recordingNumber_; }

 private:
  enum class Kind { Screenshot, Start, Shown, Stop, Run };
  struct Job {
    Kind kind;
    int recording;  // which recording a Start, Shown or Stop belongs to
    std::optional<platform::ScreenState> screen;
    Clock::duration at;
    std::string text;  // a Run's
    RecordingEnd end;  // a Stop's
  };
  class Encoder;

  void Ask(Kind kind, const platform::ScreenState& shown, Clock::time_point now);
  void Work();

  // Jobs waiting beyond this make the asking thread wait.
  static constexpr std::size_t kMostWaiting = 240;

  std::filesystem::path folder_;
  int scale_;
  CaptureReports reports_;
  bool recording_ = false;
  int recordingNumber_ = 0;
  Clock::time_point recordingStart_{};
  // The number of the last recording whose file failed (it then stops on its own).
  std::atomic<int> failedRecording_{0};

  BoundedQueue<Job> jobs_{kMostWaiting};
  std::thread thread_;
};

}  // namespace frontends
