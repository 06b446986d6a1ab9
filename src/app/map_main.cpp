// ondrevi2-map: the program's model over a grid of starts, the time each stays predictable, as
// CSV and PNG. Ctrl+C (or SIGTERM) stops it with the cells done written; given the same CSV,
// the next run goes on from them.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/info_options.h"
#include "map/map_csv.h"
#include "map/map_grid.h"
#include "map/map_options.h"
#include "map/map_png.h"
#include "map/progress_line.h"
#include "platform/atomic_file.h"

namespace {

constexpr std::string_view kProgram = "ondrevi2-map";

// The handler may touch only lock-free atomics, hence the assertion. ComputeMap is handed
// stopRequested to watch, while stopSignal keeps the signal's number for the exit status.
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The first signal stops the map; a second one ends the process at once, as usual.
void Stop(int signal) {
  // The number is stored before the flag, so code that sees stopRequested true also finds a signal
  // number in stopSignal, not its initial 0.
  stopSignal.store(signal);
  stopRequested.store(true);
  // Only the signal that came goes back to its default; the other of the two still leads here.
  std::signal(signal, SIG_DFL);
}

void CatchStops() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    // With a null new action this call changes nothing and only reads how the signal is handled
    // now.
    sigaction(signal, nullptr, &previous);
    // A signal the map was started to ignore stays ignored (a job in the background).
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

// The earlier CSV of this map at `file`, taken into `frames`; false when there is none.
bool TakeUp(const std::filesystem::path& file, const map::MapSettings& settings,
            std::vector<std::int64_t>& frames) {
  const std::optional<std::string> text = map::ReadMapCsvFile(file, settings);
  if (!text) return false;
  map::ReadMapCsv(*text, file, settings, frames);
  return true;
}

// An output's write, begun before the cells run so that one that cannot be made is found
// before the work is done.
struct Output {
  std::filesystem::path file;
  // Held by pointer, so an Output can be moved into its optional while the AtomicFile stays where
  // it was made.
  std::unique_ptr<platform::AtomicFile> write;
};

std::optional<Output> Begin(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::nullopt;
  Output output{*file,
                std::make_unique<platform::AtomicFile>(*file, platform::ExistingName::Follow)};
  if (output.write->error() != 0) {
    throw map::MapError(
        platform::WriteFailureMessage(*file, output.write->error(), output.write->target()));
  }
  return output;
}

int Run(const map::MapCommand& command) {
  const map::MapSettings& settings = command.settings;
  // Checked before either file is read or begun, since the PNG, written second, would take the
  // place of the CSV.
  if (command.csv && command.png && platform::SameFileWritten(*command.csv, *command.png)) {
    throw map::UsageError("--csv \"" + command.csv->string() + "\" and --png \"" +
                          command.png->string() + "\" are the same file");
  }
  // One factor is widened first, so the product is formed in 64 bits: 50000 by 50000 cells would
  // give 2500000000, more than a 32-bit int holds.
  const std::int64_t cells = static_cast<std::int64_t>(settings.x.cells) * settings.y.cells;
  std::vector<std::int64_t> frames(static_cast<std::size_t>(cells), map::kNotDone);
  // The earlier CSV is read before Begin opens the same path for writing. Cells it does not fill
  // keep kNotDone.
  if (command.csv && TakeUp(*command.csv, settings, frames)) {
    std::int64_t there = 0;
    for (const std::int64_t frame : frames) there += frame != map::kNotDone;
    std::cerr << kProgram << ": taking up " << command.csv->string() << ": " << there << " of "
              << cells << " cells done\n";
  }
  std::optional<Output> csv;
  std::optional<Output> png;
  try {
    csv = Begin(command.csv);
    png = Begin(command.png);
  } catch (const map::MapError& error) {
    std::cerr << kProgram << ": " << error.what() << "; nothing has run\n";
    return 1;
  }

  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Remembers that a progress line stands without its newline, which is then written before the
  // closing messages.
  bool shown = false;
  const auto progress = [&](std::int64_t done, std::int64_t toDo) {
    if (!terminal || toDo == 0) return;
    std::cerr << '\r' << map::ProgressLine(done, toDo, elapsed()) << std::flush;
    shown = true;
  };
  // Caught only from here on: a signal during the reading and opening above still has its usual
  // effect, as there are no new cells to save yet.
  CatchStops();
  int threads = 0;
  bool complete = false;
  try {
    complete = map::ComputeMap(settings, frames, stopRequested, progress, &threads);
  } catch (const map::MapError& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 1;
  }
  if (shown) std::cerr << '\n';
  if (threads < map::ThreadCount(settings.threads)) {
    std::cerr << kProgram << ": the system could start only " << threads << " of "
              << map::ThreadCount(settings.threads) << " threads\n";
  }

  int status = 0;
  std::string written;
  bool csvWritten = false;
  // Runs one output's steps and adds its name to the closing message. A MapError is reported and
  // sets status 1 without leaving Run, so a failed CSV does not keep the PNG from being written.
  const auto write = [&](Output& output, auto&& make) {
    try {
      make(output);
      written += (written.empty() ? "" : ", ") + output.file.string();
      return true;
    } catch (const map::MapError& error) {
      std::cerr << kProgram << ": " << error.what() << '\n';
      status = 1;
      return false;
    }
  };
  // Reached after a stop too, so the cells done so far are written.
  if (csv) {
    csvWritten = write(*csv, [&](Output& output) {
      output.write->Write(map::MapCsv(settings, frames));
      const int error = output.write->Commit();
      if (error != 0) {
        throw map::MapError(
            platform::WriteFailureMessage(output.file, error, output.write->target()));
      }
    });
  }
  if (png) {
    write(*png, [&](Output& output) {
      map::CommitMapPng(map::DrawMap(settings, frames), *output.write, output.file);
    });
  }
  // Counts cells taken up as well as those run now: 300 from the CSV and 200 new ones give 500.
  std::int64_t done = 0;
  for (const std::int64_t frame : frames) done += frame != map::kNotDone;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", elapsed());
  std::cerr << kProgram << ": " << (complete ? "" : "stopped: ") << done << " of " << cells
            << " cells in " << seconds << " s on " << threads
            << (threads == 1 ? " thread" : " threads")
            << (written.empty() ? "" : "; wrote " + written) << '\n';
  if (!complete) {
    // Said only when this run's CSV was committed, which also means that command.csv holds a path.
    if (csvWritten) {
      std::cerr << kProgram << ": the same command goes on from " << command.csv->string() << '\n';
    }
    // The shell's convention for an end by signal: SIGINT (2) gives 130, SIGTERM (15) gives 143. A
    // failed write keeps its 1.
    if (status == 0) status = 128 + stopSignal.load();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status =
          app::PrintInfoAsked(argc, argv, kProgram, map::MapUsage())) {
    return *status;
  }
  try {
    const map::MapCommand command =
        map::ParseMapOptions(std::vector<std::string>(argv + 1, argv + argc));
    return Run(command);
  } catch (const map::UsageError& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 2;
  } catch (const map::MapError& error) {
    // Run handles the MapErrors of beginning outputs, computing and writing itself, so this
    // catches those raised outside these steps, such as while an earlier CSV is taken up.
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 2;
  }
}
