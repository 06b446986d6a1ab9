// One in-process run of the whole program on the headless backend, for the fuzz targets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/key_script.h"
#include "platform/screen.h"

namespace fuzzing {

// The adapters of the headless runner: VGA (modes 12, 9, 2), EGA (9, 2), CGA (2), Hercules (3)
// and none.
inline constexpr platform::AdapterState kAdapters[] = {
    {.offersMode2 = true, .offersMode9 = true, .offersMode12 = true, .offersMode3 = false},
    {.offersMode2 = true, .offersMode9 = true, .offersMode12 = false, .offersMode3 = false},
    {.offersMode2 = true, .offersMode9 = false, .offersMode12 = false, .offersMode3 = false},
    {.offersMode2 = false, .offersMode9 = false, .offersMode12 = false, .offersMode3 = true},
    {.offersMode2 = false, .offersMode9 = false, .offersMode12 = false, .offersMode3 = false}};

struct FuzzRun {
  platform::AdapterState adapter;
  std::optional<std::string> videoDat;  // the file's bytes; nullopt: no file (a first run)
  std::vector<platform::KeyScriptEvent> keys;
  // Stop once this many frames are drawn; polls after the keys then find no key. 0: the run
  // stops at the first poll after the keys.
  int frameLimit = 0;
};

struct FuzzOutcome {
  bool ended = false;                        // the program ended itself
  int frames = 0;                            // frames drawn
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
