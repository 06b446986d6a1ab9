// One in-process run of the whole program on the headless backend, for the fuzz targets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/key_script.h"
#include "platform/adapters.h"

namespace fuzzing {

struct FuzzRun {
  platform::Adapter adapter = platform::Adapter::Vga;
  std::optional<std::string> videoDat;  // the file's bytes; nullopt: no file (a first run)
  std::vector<frontends::KeyScriptEvent> keys;
  // Stop after this many frames (as program::Run counts them); polls after the keys then find
  // no key. 0: the run stops at the first poll after the keys.
  int frameLimit = 0;
};

struct FuzzOutcome {
  bool ended = false;                        // the program ended itself
  int frames = 0;                            // frames drawn (one cut short before does not count)
  bool firstRun = false;                     // the set-up probed, asked and calibrated
  std::optional<std::string> videoDatAfter;  // the file's bytes after the run; nullopt: none
  // What the screen shows at the stop: the recovery prompt on the bottom row; the fatal
  // report's last line on the cursor's row, and whether the line above it names the error.
  bool recoveryPrompt = false;
  bool fatalReport = false;
  bool fatalMessageKnown = false;
};

// Resets the program, runs it in a private folder holding `run.videoDat` and reports how it
// stopped. The folder is the same for every run of the process and emptied before each.
FuzzOutcome RunOnce(const FuzzRun& run);

// Writes `what` to standard error and aborts, which the fuzzer reports as a crash.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzzing
