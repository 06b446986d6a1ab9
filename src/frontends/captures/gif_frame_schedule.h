// Which picture each frame of a GIF recording shows, and for how many hundredths of a second.
//
// GIF delays are whole hundredths, and players show a frame of 0 or 1 hundredth for a tenth of
// a second, so a recording of 60 pictures a second played back as it comes would crawl. The
// schedule therefore samples the run: every picture starts at its time rounded to the nearest
// hundredth (so the total is exact however many frames there are), a frame starts where the
// shown picture changes, but no sooner than two hundredths after the frame before, and shows
// the picture on screen at its start. A picture shown less than that in between falls out.
// The last picture always has a frame of its own, merged into the frame before when too short.
// A recording that ends while the program waits for a key (a pause, the help page, a question)
// holds that still picture for at least two seconds, so that a loop of it shows where it stopped
// before it starts again.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <ratio>
#include <utility>

namespace frontends {

// Time in the recorded run, in idle iterations: one refresh interval of 60 Hz is 1200.
using RecordingTime = std::chrono::duration<std::int64_t, std::ratio<1, 72000>>;

// The nearest whole hundredth of a second at or after the middle, for times from 0 on.
constexpr std::int64_t RoundedHundredths(RecordingTime at) {
  return (at.count() + 360) / 720;
}

// How a recording ended: in a wait for a key, on a still picture, or with the run going on.
enum class RecordingEnd { Running, Waiting };

template <class Picture>
class GifFrameSchedule {
 public:
  static constexpr std::int64_t kShortestFrame = 2;
  // The least a recording that ends in a wait shows its last picture: two seconds.
  static constexpr std::int64_t kHeldLastFrame = 200;

  struct Frame {
    Picture picture;
    std::int64_t delay;  // hundredths
  };

  // `picture` is shown from `at` on (times never go back).
  void Shown(Picture picture, RecordingTime at) {
    const std::int64_t start = Start(at);
    if (!current_) {
      current_ = std::move(picture);
      slotStart_ = start;
      return;
    }
    // A picture waiting since the frame began was on screen when the frame could end.
    if (pending_ && start >= slotStart_ + kShortestFrame) {
      Close(slotStart_ + kShortestFrame);
      current_ = std::exchange(pending_, std::nullopt);
    }
    if (start == slotStart_) {
      current_ = std::move(picture);
    } else if (start < slotStart_ + kShortestFrame) {
      pending_ = std::move(picture);
    } else {
      Close(start);
      current_ = std::move(picture);
    }
  }

  // The recording ends at `at`, as `how` says: every frame is decided.
  void End(RecordingTime at, RecordingEnd how) {
    if (!current_) return;
    std::int64_t end = Start(at);
    if (pending_) {
      if (end >= slotStart_ + kShortestFrame) Close(slotStart_ + kShortestFrame);
      current_ = std::exchange(pending_, std::nullopt);
    }
    if (how == RecordingEnd::Waiting) end = std::max(end, slotStart_ + kHeldLastFrame);
    const std::int64_t delay = end - slotStart_;
    if (delay < kShortestFrame && held_) {
      held_->picture = std::move(*current_);
      held_->delay += delay;
    } else {
      Close(end);
    }
    decided_.push_back(std::move(*held_));
    held_.reset();
    current_.reset();
  }

  // The frames decided since the last call, in order.
  std::deque<Frame> TakeDecided() { return std::exchange(decided_, {}); }

 private:
  std::int64_t Start(RecordingTime at) {
    latest_ = std::max(latest_, RoundedHundredths(at));
    return latest_;
  }

  // The current picture's frame ends at `end`. It is held back one frame, so that a last frame
  // too short to stand alone can still join it.
  void Close(std::int64_t end) {
    if (held_) decided_.push_back(std::move(*held_));
    held_ = Frame{std::move(*current_), end - slotStart_};
    current_.reset();
    slotStart_ = end;
  }

  std::optional<Picture> current_;
  std::int64_t slotStart_ = 0;
  std::optional<Picture> pending_;
  std::optional<Frame> held_;
  std::deque<Frame> decided_;
  std::int64_t latest_ = 0;
};

}  // namespace frontends
