// The map's model for the page (ondrevi2-map-model.mjs and .wasm, a module of its own beside the
// program's): the cells of a map given as ondrevi2-map's options, one cell to its event, the CSV
// of a whole map, and a cell's two pendulums frame by frame, each the same as the desktop map's.
// The step runs in WebAssembly SIMD. docs/web.md says how the page calls it.
//
// Functions return 0 for done and a negative number where what was asked cannot be: -1 for
// options ondrevi2-map would refuse (ondrevi2_map_error then says why), -2 for a cell outside
// the map, -3 for no map set.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/cell_runner.h"
#include "map/map_csv.h"
#include "map/map_options.h"
#include "map/map_settings.h"
#include "map/pair_run.h"

namespace {

std::optional<map::MapSettings> settings;
std::string error;
std::string csv;
std::unique_ptr<map::PairRun> pair;
// The frame of the pair as the page reads it: frame, theta1A, theta2A, theta1B, theta2B,
// separation, event (0 running, 1 parted, 2 flipped, 3 failed, 4 limit).
double frame[7];

bool Inside(int x, int y) {
  return x >= 0 && y >= 0 && x < settings->x.cells && y < settings->y.cells;
}

void Publish(const map::PairFrame& f) {
  frame[0] = static_cast<double>(f.frame);
  frame[1] = f.theta1A;
  frame[2] = f.theta2A;
  frame[3] = f.theta1B;
  frame[4] = f.theta2B;
  frame[5] = f.separation;
  frame[6] = static_cast<double>(f.event);
}

}  // namespace

extern "C" {

// The map of ondrevi2-map's options, one option or value to a line (--threads, --csv and --png
// are taken and have no effect here).
EMSCRIPTEN_KEEPALIVE int ondrevi2_map_set(const char* lines) {
  std::vector<std::string> arguments;
  std::string text = lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    arguments.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  pair.reset();
  try {
    settings = map::ParseMapOptions(arguments).settings;
    error.clear();
    return 0;
  } catch (const map::UsageError& refused) {
    settings.reset();
    error = refused.what();
    return -1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* ondrevi2_map_error() {
  return error.c_str();
}

// The frame of the cell's event, the frame limit plus one where the limit came first, or for a
// run that failed the frame of its failure plus 2^40 (2^40 itself: a start the program could
// not begin).
EMSCRIPTEN_KEEPALIVE double ondrevi2_map_cell(int x, int y) {
  if (!settings) return -3;
  if (!Inside(x, y)) return -2;
  const std::int64_t outcome = map::RunCell(*settings, x, y);
  if (outcome == map::kNever) return static_cast<double>(map::FrameLimit(*settings) + 1);
  if (map::IsFailure(outcome)) return 0x1p40 + static_cast<double>(map::FailedFrame(outcome));
  return static_cast<double>(outcome);
}

// The whole map as ondrevi2-map's CSV, on this thread; null without a map.
EMSCRIPTEN_KEEPALIVE const char* ondrevi2_map_csv() {
  if (!settings) return nullptr;
  const int cells = settings->x.cells * settings->y.cells;
  std::vector<std::int64_t> frames(static_cast<std::size_t>(cells));
  int next = 0;
  const map::CellFeed feed{
      [&](int& cell) {
        if (next == cells) return false;
        cell = next++;
        return true;
      },
      [&](int cell, std::int64_t outcome) { frames[static_cast<std::size_t>(cell)] = outcome; }};
  const std::atomic<bool> stop{false};
  map::RunCells(*settings, feed, stop);
  csv = map::MapCsv(*settings, frames);
  return csv.c_str();
}

// Starts the cell's two pendulums at frame 0; ondrevi2_pair_frame then holds them.
EMSCRIPTEN_KEEPALIVE int ondrevi2_pair_start(int x, int y) {
  if (!settings) return -3;
  if (!Inside(x, y)) return -2;
  pair = std::make_unique<map::PairRun>(*settings, map::StartOf(*settings, x, y));
  Publish(pair->Current());
  return 0;
}

// One frame on (none once the event has come); the event, as in ondrevi2_pair_frame.
EMSCRIPTEN_KEEPALIVE int ondrevi2_pair_step() {
  if (!pair) return -3;
  Publish(pair->Step());
  return static_cast<int>(pair->Current().event);
}

EMSCRIPTEN_KEEPALIVE const double* ondrevi2_pair_frame() {
  return frame;
}

}  // extern "C"
