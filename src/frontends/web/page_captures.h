// The page's "save picture" and "record": the window's Ctrl+F5 picture and Ctrl+F6 recording
// (2 x 640 x 480, the same frames and timing rules), whatever size the page shows the screen.
//
// The page (web/page/captures.js) calls ondrevi2_picture, ondrevi2_record_start and
// ondrevi2_record_stop (page_api.h); an MP4 recording sends each frame to the browser's encoder
// as a recording-frame event.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace frontends {

// Passes every call on to `inner`; while a recording runs, notes each changed screen a poll
// shows at the time it comes.
class PageCaptures final : public platform::Backend {
 public:
  explicit PageCaptures(platform::Backend& inner);
  ~PageCaptures() override;
  PageCaptures(const PageCaptures&) = delete;
  PageCaptures& operator=(const PageCaptures&) = delete;

  std::string PollKey(const platform::ScreenState& shown, bool waiting) override;
  void DropTypedAhead() override { inner_.DropTypedAhead(); }
  void Idle(std::int64_t iterations) override { inner_.Idle(iterations); }
  void End() override { inner_.End(); }
  bool FileWritten() override { return inner_.FileWritten(); }

 private:
  platform::Backend& inner_;
};

}  // namespace frontends
