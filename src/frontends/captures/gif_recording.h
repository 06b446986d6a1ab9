// A looping GIF animation of pictures written as they come, for recordings of a run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "frontends/captures/gif_encoder.h"
#include "frontends/captures/gif_frame_schedule.h"
#include "frontends/captures/scaled_picture.h"
#include "platform/atomic_file.h"

namespace frontends {

class GifRecording {
 public:
  // Starts a recording of width x height pictures written into `out` (which the caller commits
  // once Finish is done); `file` names it in messages. Raises OutputError.
  GifRecording(platform::AtomicFile& out, std::filesystem::path file, int width, int height);
  ~GifRecording();
  GifRecording(const GifRecording&) = delete;
  GifRecording& operator=(const GifRecording&) = delete;

  // `picture`, of the recording's size, is shown from `at` on (times never go back). Raises
  // OutputError.
  void Add(Picture picture, RecordingTime at);
  // The recording ends at `at`, as `how` says: writes the frames still open and the end of the
  // file. Raises OutputError.
  void Finish(RecordingTime at, RecordingEnd how);

 private:
  struct Rectangle {
    int left, top, width, height;
  };

  void WriteDecided();
  void WriteFrame(Picture picture, std::int64_t delay);
  // The smallest rectangle holding every pixel where `picture` differs from the canvas.
  Rectangle ChangedRectangle(const Picture& picture) const;
  // One image of `picture` over `area`, its pixels equal to the canvas transparent (none
  // before the first).
  void WriteImage(const Rectangle& area, const Picture& picture, std::int64_t delay);
  // Writes out what the encoder made; raises OutputError for a failed write.
  void Write();

  platform::AtomicFile& out_;
  std::filesystem::path file_;
  GifEncoder gif_;
  int width_;
  int height_;
  GifFrameSchedule<Picture> schedule_;
  // What a player shows after the frames written so far; empty before the first.
  Picture canvas_;
  std::vector<std::uint8_t> line_;
};

}  // namespace frontends
