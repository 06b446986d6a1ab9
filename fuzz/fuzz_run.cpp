/*
 * Runs the program once in this process against a scripted keyboard and turns what it leaves
 * behind into a FuzzOutcome. RunOnce empties the private folder, writes the input file if there is
 * one, runs the program, and then reads the global set-up state, the file and the screen. Those
 * globals still hold the finished run's values, so they must be read before another run starts.
 * Trouble with the harness itself goes to Fail, which ends the process.
 */
#include "fuzz_run.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontends/common/screen_text.h"
#include "frontends/headless/headless_backend.h"
#include "platform/screen.h"
#include "program/run.h"
#include "setup/state.h"

namespace fuzzing {
namespace {

constexpr std::string_view kRecoveryPrompt =
    "--  Press 'E' to END  --  any other key to restart  --";

// Made once per process and removed at exit; never destroyed, so that the exit handler can
// still name it.
const std::filesystem::path& Folder() {
  // Built on the first call only; later calls return the same path.
  static const std::filesystem::path* const folder = [] {
    // mkdtemp replaces the six X's in place, so it needs a writable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ondrevi2-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    return new std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
                                      // The error code overload keeps a failed removal from
                                      // throwing out of an exit handler.
                                      std::error_code ignored;
                                      std::filesystem::remove_all(*folder, ignored);
                                    }) == 0;
  if (!removedAtExit) Fail("cannot register the removal of the temporary folder");
  return *folder;
}

void EmptyFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
}

// A missing file and one that is not regular both give nullopt; a regular file that cannot be
// opened ends the process.
std::optional<std::string> Contents(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("video.dat exists but cannot be read back");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the cells from (row, column) on show `text`.
bool ShowsAt(int row, int column, std::string_view text) {
  return frontends::CellCodes(platform::screen, row, column, static_cast<int>(text.size())) == text;
}

}  // namespace

FuzzOutcome RunOnce(const FuzzRun& run) {
  const std::filesystem::path& folder = Folder();
  EmptyFolder(folder);
  const std::filesystem::path file = folder / "video.dat";
  if (run.videoDat) {
    std::ofstream out(file, std::ios::binary);
    out << *run.videoDat;
    // The flush brings a write error to light here, and the stream closes at the end of this
    // block, before the program runs.
    if (!out.flush()) Fail("cannot write video.dat");
  }

  frontends::HeadlessBackend backend(run.keys, run.frameLimit > 0);
  program::RunOptions options;
  options.adapter = platform::Offers(run.adapter);
  options.workFolder = folder;
  // With 0 the option keeps its own default.
  if (run.frameLimit > 0) options.frameLimit = run.frameLimit;
  FuzzOutcome outcome;
  // Holds a reference to the local outcome, so it may be called only while RunOnce is active.
  options.frameDrawn = [&outcome](std::int64_t) { ++outcome.frames; };
  const program::RunOutcome ran = program::Run(backend, options);
  if (ran.closeError) Fail("closing the text file failed after the run");
  outcome.ended = ran.end == program::RunEnd::Ended;

  outcome.firstRun = setup::state.fileStatus == "good";
  outcome.videoDatAfter = Contents(file);
  const int row = platform::screen.cursorRow;
  outcome.recoveryPrompt = ShowsAt(platform::screen.textRows, 13, kRecoveryPrompt);
  outcome.fatalReport = ShowsAt(row, 1, "Hit any key to return to system");
  // Stays false without a report, so a caller must look at fatalReport first.
  outcome.fatalMessageKnown = outcome.fatalReport && !ShowsAt(row - 1, 1, "Unprintable error");
  return outcome;
}

void Fail(std::string_view what) {
  // The length is passed along because a string_view need not end in a null character.
  std::fprintf(stderr, "ondrevi2 fuzz check failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  // abort skips the exit handlers, so the temporary folder stays behind.
  std::abort();
}

}  // namespace fuzzing
