// The one way to run the program on a backend, for the mains, the tests and the fuzzers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/backend.h"
#include "platform/screen.h"

namespace program {

struct RunOptions {
  // The graphics modes the machine offers; every one by default, as a window shows them all.
  platform::AdapterState adapter;
  // The folder of video.dat; nullopt: the current folder.
  std::optional<std::filesystem::path> workFolder;
  // Stop the run once this many frames have been drawn.
  std::optional<std::int64_t> frameLimit;
  // Frames are counted from 1 over the whole run, across restarts; a frame cut short by an
  // error before its drawing counts too. Called after a frame's drawing, and when it ends
  // (with its idle's iterations, or 0 where it leaves the step loop or the run stops).
  std::function<void(std::int64_t frame)> frameDrawn;
  std::function<void(std::int64_t frame, std::int64_t idleIterations)> frameEnded;
};

enum class RunEnd {
  Ended,       // the program ended itself ("E", Ctrl-C in a field, a fatal report, a closed window)
  KeysUsedUp,  // the backend had no more keys to give
  FrameLimit,  // RunOptions::frameLimit frames were drawn
};

struct RunOutcome {
  RunEnd end = RunEnd::Ended;
  std::int64_t frames = 0;
  // The error closing the program's text file raised at the end, if any.
  std::optional<int> closeError;
};

// Resets the program's state (ResetProgram), installs `backend`, runs the program with
// `options` until it ends or is stopped, closes its files, ends and uninstalls the backend.
// The screen and the program's state stay as the run left them. Exceptions other than the
// program's end and StopRun (a backend that fails) pass through, the backend uninstalled.
RunOutcome Run(platform::Backend& backend, const RunOptions& options);

}  // namespace program
