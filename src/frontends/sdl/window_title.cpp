/*
 * Passes notices between threads: Notice leaves the text in pending_ under the mutex, and At moves
 * it to notice_, starting its two seconds only then, so what the window's thread alone uses is
 * read without the lock.
 */
#include "frontends/sdl/window_title.h"

#include <utility>

namespace frontends {

void WindowTitle::Notice(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = "Ondrevi2 - " + text;
}

void WindowTitle::DropNotice() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  notice_.clear();
}

const std::string& WindowTitle::At(Clock::time_point now, bool recording) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_) {
      notice_ = std::move(*pending_);
      pending_.reset();
      noticeEnds_ = now + kNoticeShown;
    }
  }
  if (!notice_.empty() && now < noticeEnds_) return notice_;
  notice_.clear();
  title_ = recording ? "Ondrevi2 - recording" : "Ondrevi2";
  return title_;
}

}  // namespace frontends
