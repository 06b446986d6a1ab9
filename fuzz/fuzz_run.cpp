#include "fuzz_run.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backends/headless/headless_backend.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "platform/text_file.h"
#include "setup/state.h"
#include "simulation/main_program.h"

namespace fuzzing {
namespace {

constexpr std::string_view kRecoveryPrompt =
    "--  Press 'E' to END  --  any other key to restart  --";

// Made once per process and removed at exit; never destroyed, so that the exit handler can
// still name it.
const std::filesystem::path& Folder() {
  static const std::filesystem::path* const folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ondrevi2-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary folder");
    return new std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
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

std::optional<std::string> Contents(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("video.dat exists but cannot be read back");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the cells from (row, column) on show `text`: every glyph's pixels set in some colour
// and the rest of its first eight columns colour 0. Only the text is looked at, so that a check
// costs next to nothing beside the run.
bool ShowsAt(int row, int column, std::string_view text) {
  const platform::ScreenState& s = platform::screen;
  if (row < 1 || row > s.textRows || column < 1 || column - 1 + text.size() > 80) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto glyph = platform::GlyphRows(s.cellHeight, static_cast<std::uint8_t>(text[i]));
    const int left = (column - 1 + static_cast<int>(i)) * s.cellWidth;
    for (int line = 0; line < s.cellHeight; ++line) {
      const int y = (row - 1) * s.cellHeight + line;
      if (y >= s.height) break;
      for (int x = 0; x < 8; ++x) {
        const bool set = ((glyph[static_cast<std::size_t>(line)] >> (7 - x)) & 1) != 0;
        const std::uint8_t pixel = s.pixels[static_cast<std::size_t>(y) * s.width + left + x];
        if (set != (pixel != 0)) return false;
      }
    }
  }
  return true;
}

}  // namespace

FuzzOutcome RunOnce(const FuzzRun& run) {
  const std::filesystem::path& folder = Folder();
  EmptyFolder(folder);
  const std::filesystem::path file = folder / "video.dat";
  if (run.videoDat) {
    std::ofstream out(file, std::ios::binary);
    out << *run.videoDat;
    if (!out.flush()) Fail("cannot write video.dat");
  }

  simulation::ResetProgram();
  platform::adapter = run.adapter;
  platform::SetFileDirectory(folder);
  platform::HeadlessBackend backend(run.keys, run.frameLimit > 0);
  platform::InstallBackend(&backend);

  FuzzOutcome outcome;
  simulation::frameHooks.frameDrawn = [&outcome, &run] {
    ++outcome.frames;
    if (run.frameLimit > 0 && outcome.frames >= run.frameLimit) {
      throw platform::HeadlessStop{platform::StopReason::FrameLimit};
    }
  };
  try {
    simulation::RunProgram();
  } catch (const platform::EndProgramSignal&) {
    outcome.ended = true;
  } catch (const platform::HeadlessStop&) {
  }
  simulation::frameHooks = simulation::FrameHooks{};
  try {
    platform::CloseAllFiles();
  } catch (const platform::RuntimeError&) {
    Fail("closing the text file failed after the run");
  }
  backend.End();
  platform::InstallBackend(nullptr);

  outcome.firstRun = setup::state.fileStatus == "good";
  outcome.videoDatAfter = Contents(file);
  const int row = platform::screen.cursorRow;
  outcome.recoveryPrompt = ShowsAt(platform::screen.textRows, 13, kRecoveryPrompt);
  outcome.fatalReport = ShowsAt(row, 1, "Hit any key to return to system");
  outcome.fatalMessageKnown = outcome.fatalReport && !ShowsAt(row - 1, 1, "Unprintable error");
  return outcome;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "ondrevi2 fuzz check failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

}  // namespace fuzzing
