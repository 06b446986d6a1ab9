/*
 * Picks the window's words at each look: a notice while one stands, otherwise the running state.
 * Other threads touch only pending_, under the mutex; At moves it into members that the window's
 * thread alone uses.
 */
#include "frontends/sdl/window_title.h"

#include <utility>

namespace frontends {
namespace {

constexpr char kName[] = "Ondrevi2";

std::string StateOf(bool replaying, bool recording) {
  if (replaying && recording) return "replaying a shared run, recording";
  if (replaying) return "replaying a shared run";
  if (recording) return "recording";
  return std::string();
}

}  // namespace

void WindowTitle::Notice(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces a notice not yet looked at; an empty text ends the standing one at the next look.
  pending_ = text;
}

void WindowTitle::DropNotice() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  notice_.clear();
}

const WindowTitle::Shown& WindowTitle::At(Clock::time_point now, bool recording) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_) {
      notice_ = std::move(*pending_);
      pending_.reset();
      // Time counts from this look, not from the call to Notice: picked up at 10 s, it is gone at
      // 12 s.
      noticeEnds_ = now + kNoticeShown;
    }
  }
  if (!notice_.empty() && now >= noticeEnds_) notice_.clear();
  std::string state = StateOf(replaying_, recording);
  // Only a change restarts the clock, even while a notice hides the state; otherwise passing would
  // never turn false.
  if (state != state_) {
    state_ = std::move(state);
    stateBegan_ = now;
  }
  if (!notice_.empty()) {
    shown_.notice = notice_;
    shown_.passing = true;
  } else {
    shown_.notice = state_;
    shown_.passing = !state_.empty() && now < stateBegan_ + kNoticeShown;
  }
  shown_.title = shown_.notice.empty() ? kName : std::string(kName) + " - " + shown_.notice;
  // The next call overwrites what this reference shows.
  return shown_;
}

}  // namespace frontends
