// Pacing (see PacingClock): a changed screen is presented when it is due; until then window
// events are handled (keys queue up, a close ends the program). Every changed screen is
// presented, none skipped, so at full speed the step loop runs at the display's refresh rate,
// timed here because vsync is not honoured everywhere. With nothing to show and no key
// waiting, PollKey blocks on window events for up to one interval, so a program polling in a
// tight loop for a key uses next to no CPU. Screenshots, recordings and run files copy what
// they need and leave the rest to a thread of their own.
#include "frontends/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

#include "frontends/captures/capture_thread.h"
#include "frontends/common/pacing_clock.h"
#include "frontends/common/shared_run.h"
#include "frontends/common/type_ahead.h"
#include "frontends/common/typed_text.h"
#include "frontends/sdl/sdl_keys.h"
#include "frontends/sdl/sdl_presenter.h"
#include "frontends/sdl/window_title.h"
#include "platform/errors.h"

namespace frontends {
namespace {

using Clock = PacingClock::Clock;

// Screenshots and recordings: the picture of --scale 2 in the headless runner.
constexpr int kCaptureScale = 2;

// Each capture's file, or why it failed, on standard error and for a moment in the title, which
// a user who started the program from the desktop sees where standard error goes unseen.
CaptureReports ReportCaptures(WindowTitle& title) {
  return {[&title](const std::filesystem::path& file) {
            std::fprintf(stderr, "ondrevi2: wrote %s\n", file.c_str());
            title.Notice("saved " + file.filename().string());
          },
          [&title](CaptureKind kind, const OutputError& error) {
            std::fprintf(stderr, "ondrevi2: %s\n", error.what());
            const char* what = kind == CaptureKind::Screenshot ? "picture"
                               : kind == CaptureKind::Run      ? "run"
                                                               : "recording";
            title.Notice(std::string("could not save the ") + what + ": " + error.reason());
          }};
}

class SdlBackend final : public ProgramWindow {
 public:
  SdlBackend(std::filesystem::path capturesFolder, std::function<std::string()> runSoFar)
      : presenter_(std::make_unique<SdlPresenter>()),
        capturesFolder_(std::move(capturesFolder)),
        runSoFar_(std::move(runSoFar)) {
    UpdateRefreshInterval();
  }

  // Whether the program waits for a key does not matter to the pacing: an unchanged screen with
  // no key waiting blocks in either case. A recording stopped in a wait holds its last picture.
  std::string PollKey(const platform::ScreenState& shown, bool waiting) override {
    RequireOpen();
    shown_ = &shown;
    waiting_ = waiting;
    PumpEvents();
    if (!presentedAny_ || shown.generation != presentedGeneration_) {
      WaitUntil(pacing_.NextPresentDue());
      const Clock::time_point now = Clock::now();
      pacing_.Presented(now);
      presenter_->Show(shown);
      presentedGeneration_ = shown.generation;
      presentedAny_ = true;
      if (capture_ != nullptr) capture_->Shown(shown, now);
    } else if (keys_.Empty()) {
      WaitForEvents(
          std::chrono::duration_cast<std::chrono::milliseconds>(pacing_.RefreshInterval()));
    }
    UpdateTitle();
    return keys_.Pop();
  }

  void DropTypedAhead() override {
    RequireOpen();
    SDL_PumpEvents();
    // Only the keyboard's events go; window and quit events stay queued.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    keys_.Clear();
    dropNextText_ = false;
  }

  void Idle(std::int64_t iterations) override {
    RequireOpen();
    waiting_ = false;
    if (iterations <= 0) return;
    WaitUntil(Clock::now() + pacing_.AddIdle(iterations));
  }

  void End() override {
    if (capture_ != nullptr) capture_->StopRecording(Clock::now(), HowRecordingEnds());
    capture_.reset();
    presenter_.reset();
  }

  void ShowReplaying() override { title_.SetReplaying(true); }
  void OfferLeavingReplay() override {
    title_.Notice("replaying a shared run: press Enter to leave it and go live");
  }
  void ShowLive() override {
    title_.SetReplaying(false);
    title_.Notice("live: the keys are yours");
  }

 private:
  void RequireOpen() const {
    if (presenter_ == nullptr || quit_) throw platform::EndProgramSignal{};
  }

  void UpdateRefreshInterval() { pacing_.SetRefreshRate(presenter_->RefreshRate()); }

  // Handles the events that are already there.
  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) HandleEvent(event);
  }

  // Blocks until an event comes (then handles all there are) or `timeout` passes.
  void WaitForEvents(std::chrono::milliseconds timeout) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) == 1) {
      HandleEvent(event);
      PumpEvents();
    }
  }

  // Sleeps until `deadline`, handling events as they come.
  void WaitUntil(Clock::time_point deadline) {
    for (;;) {
      UpdateTitle();
      const Clock::time_point now = Clock::now();
      if (now >= deadline) return;
      const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      if (whole.count() >= 1) {
        WaitForEvents(whole);
      } else {
        std::this_thread::sleep_for(deadline - now);
      }
    }
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      case SDL_RENDER_DEVICE_RESET:
        presenter_->RecreateTextures();
        break;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
      case SDL_TEXTINPUT:
        if (dropNextText_) {
          dropNextText_ = false;
        } else {
          for (char key : TypedTextToKeys(event.text.text)) keys_.Push(std::string(1, key));
        }
        break;
      default:
        break;
    }
    if (quit_) throw platform::EndProgramSignal{};
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        presenter_->Redraw();
        break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        UpdateRefreshInterval();
        break;
      default:
        break;
    }
  }

  void HandleKeyDown(const SDL_KeyboardEvent& event) {
    if (IsFullScreenToggle(event.keysym)) {
      if (event.repeat == 0) presenter_->ToggleFullScreen();
      dropNextText_ = true;
      return;
    }
    if (const CaptureKey key = CaptureKeyOf(event.keysym); key != CaptureKey::None) {
      if (event.repeat == 0) Capture(key);
      dropNextText_ = true;
      return;
    }
    KeyDownOutcome outcome = TranslateKeyDown(event.keysym);
    // The text input of a printable key follows its key-down; a decided key's text must not.
    dropNextText_ = outcome.decided;
    if (!outcome.key.empty()) keys_.Push(std::move(outcome.key));
  }

  // The screen the program shows (or is about to: keys are handled only between its frames).
  void Capture(CaptureKey key) {
    if (shown_ == nullptr) return;
    if (capture_ == nullptr) {
      capture_ =
          std::make_unique<CaptureThread>(capturesFolder_, kCaptureScale, ReportCaptures(title_));
    }
    if (key == CaptureKey::Screenshot) {
      capture_->Screenshot(*shown_);
    } else if (key == CaptureKey::Run) {
      SaveRun();
    } else {
      // The recording's start or end is what the title says now.
      title_.DropNotice();
      if (capture_->Recording()) {
        capture_->StopRecording(Clock::now(), HowRecordingEnds());
      } else {
        capture_->StartRecording(*shown_, Clock::now());
      }
    }
    UpdateTitle();
  }

  RecordingEnd HowRecordingEnds() const {
    return waiting_ ? RecordingEnd::Waiting : RecordingEnd::Running;
  }

  void SaveRun() {
    if (!runSoFar_) return;
    try {
      capture_->SaveRun(runSoFar_() + "\n");
    } catch (const RunLinkError& error) {
      std::fprintf(stderr, "ondrevi2: %s\n", error.what());
      title_.Notice(std::string("could not save the run: ") + error.what());
    }
  }

  // The title, and in full screen the notice, say when a replay or a recording runs (one that
  // fails stops by itself) and what became of a capture a moment ago.
  void UpdateTitle() {
    const WindowTitle::Shown& shown =
        title_.At(Clock::now(), capture_ != nullptr && capture_->Recording());
    presenter_->SetNotice(shown.notice, shown.passing);
    if (shown.title == shownTitle_) return;
    presenter_->SetTitle(shown.title.c_str());
    shownTitle_ = shown.title;
  }

  std::unique_ptr<SdlPresenter> presenter_;
  TypeAheadBuffer keys_;
  bool dropNextText_ = false;
  bool quit_ = false;
  bool presentedAny_ = false;
  std::uint64_t presentedGeneration_ = 0;
  PacingClock pacing_;
  std::filesystem::path capturesFolder_;
  std::function<std::string()> runSoFar_;
  // Before the capture thread, which tells it, so that it outlives the thread.
  WindowTitle title_;
  std::string shownTitle_ = "Ondrevi2";
  std::unique_ptr<CaptureThread> capture_;
  const platform::ScreenState* shown_ = nullptr;
  // Whether the program is in a wait for a key: from a wait's poll to the next frame's idle.
  bool waiting_ = false;
};

}  // namespace

std::unique_ptr<ProgramWindow> MakeSdlBackend(const std::filesystem::path& capturesFolder,
                                              std::function<std::string()> runSoFar) {
  return std::make_unique<SdlBackend>(capturesFolder, std::move(runSoFar));
}

}  // namespace frontends
