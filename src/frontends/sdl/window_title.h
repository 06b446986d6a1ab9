// What the window's title says: "Ondrevi2"; "Ondrevi2 - replaying a shared run" while one
// replays, "Ondrevi2 - recording" while a recording runs; and for about two seconds after a
// capture was saved or failed, or the replay offered to leave or handed over, what became of
// it. The same words are the window's notice in full screen, where the title is out of sight.
// The captures are told on their own thread; the title is set on the window's.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace frontends {

class WindowTitle {
 public:
  using Clock = std::chrono::steady_clock;

  // How long a notice stands.
  static constexpr Clock::duration kNoticeShown = std::chrono::seconds(2);

  // What the window shows at a moment.
  struct Shown {
    std::string title;
    // The title's words after "Ondrevi2 - ": the notice in full screen ("" for none).
    std::string notice;
    // A passing notice, or a state that began less than kNoticeShown ago: the notice may stand
    // over the picture for that long, and no longer.
    bool passing = false;
  };

  // From any thread: "Ondrevi2 - `text`" is to stand from the next look on.
  void Notice(const std::string& text);
  // The window's thread: a notice that stands goes (the title then says what runs).
  void DropNotice();
  // The window's thread: whether a shared run replays.
  void SetReplaying(bool replaying) { replaying_ = replaying; }
  // The window's thread: what to show at `now`, with a recording running or not.
  const Shown& At(Clock::time_point now, bool recording);

 private:
  std::mutex mutex_;
  std::optional<std::string> pending_;  // told, not yet looked at
  std::string notice_;
  Clock::time_point noticeEnds_{};
  bool replaying_ = false;
  std::string state_;  // what runs: "recording", ...
  Clock::time_point stateBegan_{};
  Shown shown_;
};

}  // namespace frontends
