// ondrevi2-map: the program's model over a grid of starts, the time each stays predictable, as
// CSV and PNG. Ctrl+C (or SIGTERM) stops it with the cells done written; given the same CSV,
// the next run goes on from them.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/info_options.h"
#include "map/map_csv.h"
#include "map/map_grid.h"
#include "map/map_options.h"
#include "map/map_png.h"
#include "map/progress_line.h"

namespace {

constexpr std::string_view kProgram = "ondrevi2-map";

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// The first signal stops the map; a second one ends the process at once, as usual.
void Stop(int signal) {
  stopSignal.store(signal);
  stopRequested.store(true);
  std::signal(signal, SIG_DFL);
}

void CatchStops() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    // A signal the map was started to ignore stays ignored (a job in the background).
    if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

// The earlier CSV of this map at `file`, taken into `frames`; false when there is none.
bool TakeUp(const std::filesystem::path& file, const map::MapSettings& settings,
            std::vector<std::int64_t>& frames) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw map::MapError("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  map::ReadMapCsv(text.str(), file, settings, frames);
  return true;
}

int Run(const map::MapCommand& command) {
  const map::MapSettings& settings = command.settings;
  const std::int64_t cells = static_cast<std::int64_t>(settings.x.cells) * settings.y.cells;
  std::vector<std::int64_t> frames(static_cast<std::size_t>(cells), map::kNotDone);
  if (command.csv && TakeUp(*command.csv, settings, frames)) {
    std::int64_t there = 0;
    for (const std::int64_t frame : frames) there += frame != map::kNotDone;
    std::cerr << kProgram << ": taking up " << command.csv->string() << ": " << there << " of "
              << cells << " cells done\n";
  }

  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  bool shown = false;
  const auto progress = [&](std::int64_t done, std::int64_t toDo) {
    if (!terminal || toDo == 0) return;
    std::cerr << '\r' << map::ProgressLine(done, toDo, elapsed()) << std::flush;
    shown = true;
  };
  CatchStops();
  const bool complete = map::ComputeMap(settings, frames, stopRequested, progress);
  if (shown) std::cerr << '\n';

  int status = 0;
  std::string written;
  const auto write = [&](const std::filesystem::path& file, auto&& make) {
    try {
      make(file);
      written += (written.empty() ? "" : ", ") + file.string();
    } catch (const map::MapError& error) {
      std::cerr << kProgram << ": " << error.what() << '\n';
      status = 1;
    }
  };
  if (command.csv) {
    write(*command.csv, [&](const std::filesystem::path& file) {
      map::WriteMapFile(file, map::MapCsv(settings, frames));
    });
  }
  if (command.png) {
    write(*command.png, [&](const std::filesystem::path& file) {
      map::WriteMapPng(map::DrawMap(settings, frames), file);
    });
  }
  std::int64_t done = 0;
  for (const std::int64_t frame : frames) done += frame != map::kNotDone;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", elapsed());
  std::cerr << kProgram << ": " << (complete ? "" : "stopped: ") << done << " of " << cells
            << " cells in " << seconds << " s on " << map::ThreadCount(settings.threads)
            << (map::ThreadCount(settings.threads) == 1 ? " thread" : " threads")
            << (written.empty() ? "" : "; wrote " + written) << '\n';
  if (!complete) {
    if (command.csv) {
      std::cerr << kProgram << ": the same command goes on from " << command.csv->string() << '\n';
    }
    if (status == 0) status = 128 + stopSignal.load();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> status = app::PrintInfoAsked(argc, argv, kProgram, map::kMapUsage)) {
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
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 2;
  }
}
