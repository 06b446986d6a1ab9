// A whole map: the outcome of every cell (cell c at x c % x.cells, y c / x.cells), computed on
// several threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "map/map_settings.h"

namespace map {

// An outcome not known yet (besides those of cell_runner.h).
inline constexpr std::int64_t kNotDone = -2;

// What goes wrong with a map's files; the message names the file and why.
struct MapError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The threads a map runs on: `requested`, or with 0 one per processor the process may use.
int ThreadCount(int requested);

// Computes every cell of `frames` (one per cell) that is kNotDone, on settings.threads threads,
// taking the cells in a scattered order so that the share done is a fair measure of the work
// done and a stopped map covers the picture evenly. Calls `progress` (cells done of those to do)
// from the calling thread about ten times a second. Returns false when `stop` ended it first:
// the cells done keep their outcomes, the rest stay kNotDone. Where the system cannot start as
// many threads, the map runs on those it could start, their number in `threadsRun`; raises
// MapError when it can start none.
bool ComputeMap(const MapSettings& settings, std::vector<std::int64_t>& frames,
                const std::atomic<bool>& stop,
                const std::function<void(std::int64_t done, std::int64_t toDo)>& progress,
                int* threadsRun = nullptr);

}  // namespace map
