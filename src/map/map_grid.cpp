/*
 * Computes the unfinished cells of a map on several threads. The cells are put in a scattered
 * order, and workers draw from it through a shared counter and store their results straight into
 * the caller's vector. Meanwhile the calling thread reports progress and waits for the workers to
 * end.
 */
#include "map/map_grid.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "map/cell_runner.h"

namespace map {
namespace {

// The cells still to do, visited by a stride of about 0.618 of the grid that shares no factor
// with its size: neighbours in the list lie far apart in the picture.
std::vector<int> ScatteredOrder(const std::vector<std::int64_t>& frames) {
  const std::int64_t count = static_cast<std::int64_t>(frames.size());
  // For 10 cells, 6 | 1 gives a stride of 7, and the visits run 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
  // Sharing no factor with the count is what makes the walk reach each cell once.
  std::int64_t stride = static_cast<std::int64_t>(static_cast<double>(count) * 0.6180339887) | 1;
  while (std::gcd(stride, count) != 1) ++stride;
  std::vector<int> order;
  std::int64_t cell = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    if (frames[static_cast<std::size_t>(cell)] == kNotDone) order.push_back(static_cast<int>(cell));
    cell = (cell + stride) % count;
  }
  return order;
}

}  // namespace

int ThreadCount(int requested) {
  if (requested > 0) return requested;
  cpu_set_t set;
  // The affinity mask comes first because it counts the processors this process may run on, which
  // can be fewer than the machine has.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

bool ComputeMap(const MapSettings& settings, std::vector<std::int64_t>& frames,
                const std::atomic<bool>& stop,
                const std::function<void(std::int64_t done, std::int64_t toDo)>& progress,
                int* threadsRun) {
  const std::vector<int> order = ScatteredOrder(frames);
  const std::int64_t toDo = static_cast<std::int64_t>(order.size());
  std::atomic<std::int64_t> next{0};
  std::atomic<std::int64_t> done{0};
  // Each cell is written by the one thread that took it; the joins below publish them all.
  const CellFeed feed{[&](int& cell) {
                        const std::int64_t i = next.fetch_add(1, std::memory_order_relaxed);
                        if (i >= toDo) return false;
                        cell = order[static_cast<std::size_t>(i)];
                        return true;
                      },
                      [&](int cell, std::int64_t frame) {
                        frames[static_cast<std::size_t>(cell)] = frame;
                        done.fetch_add(1, std::memory_order_relaxed);
                      }};
  const int threads = ThreadCount(settings.threads);
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) {
    // Held until running is raised below, so that a worker that ends at once cannot lower the
    // count first.
    const std::lock_guard lock(mutex);
    try {
      workers.emplace_back([&] {
        RunCells(settings, feed, stop);
        const std::lock_guard ending(mutex);
        --running;
        ended.notify_one();
      });
    } catch (const std::system_error& error) {
      if (workers.empty()) throw MapError(std::string("cannot start a thread: ") + error.what());
      // With at least one worker started, the map goes on with fewer threads; the shared feed
      // leaves no cell tied to a missing one.
      break;
    }
    ++running;
  }
  if (threadsRun) *threadsRun = static_cast<int>(workers.size());
  for (;;) {
    if (progress) progress(done.load(std::memory_order_relaxed), toDo);
    std::unique_lock lock(mutex);
    // Wakes when the last worker ends, or after 100 ms to report progress again, which is done
    // without the lock.
    if (ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) break;
  }
  for (std::thread& worker : workers) worker.join();
  if (progress) progress(done.load(), toDo);
  return done.load() == toDo;
}

}  // namespace map
