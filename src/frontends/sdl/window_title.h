// What the window's title says: "Ondrevi2", "Ondrevi2 - recording" while a recording runs, and
// for about two seconds after a capture was saved or failed, what became of it. The captures are
// told on their own thread; the title is set on the window's.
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

  // From any thread: "Ondrevi2 - `text`" is to stand from the next look on.
  void Notice(const std::string& text);
  // The window's thread: a notice that stands goes (the title then says what runs).
  void DropNotice();
  // The window's thread: the title at `now`, with a recording running or not.
  const std::string& At(Clock::time_point now, bool recording);

 private:
  std::mutex mutex_;
  std::optional<std::string> pending_;  // told, not yet looked at
  std::string notice_;
  Clock::time_point noticeEnds_{};
  std::string title_;
};

}  // namespace frontends
