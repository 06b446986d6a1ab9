// The program on a web page: the screen on the canvas #screen, keys from the page's keydown
// events, and every wait handed back to the browser (ASYNCIFY), so that the program's own loops
// run as they are and the page stays responsive.
//
// What the page provides (web/index.html): the canvas #screen, sized by the page's layout and
// enlarged by whole pixels (image-rendering: pixelated). Alt+Enter is the full-screen event
// (page_api.h). The page's own keys (its on-screen keys) are keydown events dispatched on the
// document like the keyboard's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/common/changed_rects.h"
#include "frontends/common/pacing_clock.h"
#include "frontends/common/pixel_rect.h"
#include "frontends/common/present_layout.h"
#include "frontends/common/type_ahead.h"
#include "frontends/web/page_keys.h"
#include "frontends/web/refresh_meter.h"
#include "platform/backend.h"

namespace frontends {

// What the page asks of a run, which ends it at its next poll.
enum class PageRequest {
  None,
  AskDisplayAgain,  // forget video.dat and start afresh
  WatchAgain,       // play the shared run again from its start
  LeaveSharedRun,   // start the visitor's own program
};

// Pacing: at full speed one frame per animation frame of the browser (one per display
// refresh); an idle pushes the next picture back by its nominal length (see PacingClock). A
// wait for a key with nothing new to show sleeps until a key comes.
class WebBackend final : public platform::Backend {
 public:
  // Starts taking the page's keys. One backend at a time. `keepFiles`: the program's file is
  // saved to the browser's storage when written (not for a shared run's own video.dat).
  explicit WebBackend(bool keepFiles = true);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Throw EndProgramSignal once the page has made a request.
  std::string PollKey(const platform::ScreenState& shown, bool waiting) override;
  void DropTypedAhead() override;
  void Idle(std::int64_t iterations) override;
  // Stops taking the page's keys.
  void End() override;
  // Saves the browser's copy of the file. Where the browser refuses it, the file is taken away
  // again, as on a disk the program cannot write: the program goes on without it.
  bool FileWritten() override;

  // What the page asked, if anything, that ended the run (or came after its end).
  PageRequest Requested() const { return request_; }

  // The backend of the run under way, or nullptr.
  static WebBackend* Current();

  // The page's requests, for the functions it calls (web_backend.cpp, web_share.cpp).
  void Request(PageRequest request);
  // Returns whether the page takes the event.
  bool KeyDown(const PageKeyDown& event);
  void CanvasResized();

 private:
  void RequireRunning() const;
  void WaitForPresentDue();
  void Present(const platform::ScreenState& shown);
  // Draws the parts of the picture that show `changed` of the screen last shown; all of it, on
  // a canvas laid out afresh, where that is due.
  void Draw(const std::vector<PixelRect>& changed);
  // Makes `area` of the picture and puts it on the canvas.
  void DrawPicture(const PixelRect& area);

  TypeAheadBuffer keys_;
  PacingClock pacing_;
  RefreshMeter refresh_;
  ShownScreen shown_;
  std::vector<std::uint32_t> rgba_;
  CanvasLayout canvas_;
  bool layoutDue_ = true;
  bool presentedAny_ = false;
  std::uint64_t presentedGeneration_ = 0;
  bool listening_ = false;
  bool keepFiles_;
  PageRequest request_ = PageRequest::None;
};

// Shows the page's ended state and waits until the user starts the program again. Returns
// whether the display is to be chosen again first.
bool AwaitStartAgain();

}  // namespace frontends
