// The display's refresh interval, from the times of the animation frames the browser gives:
// the shortest gap between two consecutive frames over the last few dozen (a browser that skips
// a frame makes a gap of two intervals, never a shorter one).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace frontends {

class RefreshMeter {
 public:
  // An animation frame at `time` (ms). The gap since the previous one is one refresh interval or
  // more, whatever ran in between.
  void Frame(double time) {
    if (haveLast_) {
      const double gap = time - last_;
      // Beyond 20 Hz and 500 Hz the gap cannot be one refresh interval.
      if (gap >= 2.0 && gap <= 50.0) {
        gaps_[next_] = gap;
        next_ = (next_ + 1) % gaps_.size();
        count_ = std::min(count_ + 1, gaps_.size());
      }
    }
    last_ = time;
    haveLast_ = true;
  }
  // The refresh rate in Hz, 60 until a gap has been measured.
  int RefreshRate() const {
    if (count_ == 0) return 60;
    const double shortest = *std::min_element(gaps_.begin(), gaps_.begin() + count_);
    return static_cast<int>(1000.0 / shortest + 0.5);
  }

 private:
  std::array<double, 32> gaps_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  double last_ = 0;
  bool haveLast_ = false;
};

}  // namespace frontends
