// The program in a real window.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/backend.h"

namespace frontends {

// There is no display to open a window on: no X server or Wayland compositor could be reached
// (where SDL would fall back to an invisible off-screen window), or SDL was told to use its
// off-screen or dummy driver.
struct NoDisplayError : std::runtime_error {
  NoDisplayError() : std::runtime_error("no display to open a window on") {}
};

// The program's window, which also says what becomes of a shared run it replays.
class ProgramWindow : public platform::Backend {
 public:
  // From now on, until ShowLive, the window says a shared run replays.
  virtual void ShowReplaying() = 0;
  // For a moment: Enter leaves the replay and goes live.
  virtual void OfferLeavingReplay() = 0;
  // The replay is over: for a moment, the keys are the user's now.
  virtual void ShowLive() = 0;
};

// Opens the window (see SdlPresenter). Throws NoDisplayError without a display, and
// std::runtime_error when the window or its renderer cannot be had (or the display has too few
// colours). Once the window is closed (or the process gets SIGTERM or SIGINT), PollKey,
// DropTypedAhead and Idle throw EndProgramSignal. Alt+Enter toggles full screen and is no key;
// nor are Ctrl+F5 and Ctrl+F6, which save the picture shown (as 2 x 640 x 480) and start and
// stop a recording of it into `capturesFolder` (see CaptureThread), nor Ctrl+F7, which saves
// there the link `runSoFar` gives (the run up to the screen shown; it raises RunLinkError for a
// run that cannot be shared, which is reported); the title tells what became of each (see
// WindowTitle), and so does a notice in full screen (see LayOutNotice).
std::unique_ptr<ProgramWindow> MakeSdlBackend(const std::filesystem::path& capturesFolder,
                                              std::function<std::string()> runSoFar = {});

}  // namespace frontends
