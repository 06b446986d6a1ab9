// The Explore view's model: the map's own cell, one start at a time, in a WebAssembly module of
// its own beside the program, its step in WebAssembly SIMD. The page sets a start by the map's
// option names and values, starts it, and steps its pair a frame at a time; the time of its
// event is written as the map's CSV writes it, so that the page shows the very number of the
// map's cell. A whole map given as ondrevi2-map's options gives its CSV, its cells and each
// cell's pair, for the tests and the benchmark that hold the module to the desktop map.
//
// The contract (web/explore/model.js is its page side). A function that can fail returns 0 and
// ondrevi2_explore_error() says why.
//   ondrevi2_explore_defaults()          every setting back to the map's default
//   ondrevi2_explore_set(name, value)    one setting: until, angle1, angle2, omega, domega,
//                                        ratio, mass or step, the value as the map's option
//                                        takes it; 0 when it is refused
//   ondrevi2_explore_start()             the pair of the settings at its start; 0 when the
//                                        settings together are refused
//   ondrevi2_explore_advance(frames)     up to `frames` frames, fewer once the outcome has come
//                                        (the pair stops there, as the map's cell does); the
//                                        frames advanced
//   ondrevi2_explore_view()              ExploreView below, as doubles
//   ondrevi2_explore_seconds()           the outcome's time as the map's CSV writes it: empty
//                                        before the outcome and where the limit came first
//   ondrevi2_explore_run_link()          the fragment "#run=..." of a shared run that makes the
//                                        start in the program itself (its parameter screen's
//                                        keys); 0 where the program cannot make it
//   ondrevi2_explore_error()             why the last call that returned 0 failed
// A whole map in place of the settings:
//   ondrevi2_explore_map(options)        every setting as ondrevi2-map's options make them, one
//                                        option or value a line (--threads, --csv and --png are
//                                        taken and do nothing); 0 when ondrevi2-map refuses them
//   ondrevi2_explore_map_csv()           the whole map as ondrevi2-map's CSV, on this thread
//   ondrevi2_explore_cell(x, y)          the outcome of cell x, y: the frame of its event, the
//                                        frame limit plus one where the limit came first, 2^40
//                                        plus the frame of a failure (2^40 itself: a start the
//                                        program could not begin)
//   ondrevi2_explore_start_cell(x, y)    the pair of cell x, y at its start, then as after
//                                        ondrevi2_explore_start
// These three return 0 where no map is set or the cell is outside it.
#include <emscripten/emscripten.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/shared_run.h"
#include "map/cell_runner.h"
#include "map/map_csv.h"
#include "map/map_options.h"
#include "map/pair_run.h"

namespace {

// The settings a start of the Explore view takes, by the map's option names.
constexpr std::string_view kSettings[] = {"until",  "angle1", "angle2", "omega",
                                          "domega", "ratio",  "mass",   "step"};

// What ondrevi2_explore_view() holds, slot by slot.
enum ExploreView {
  kFrame,
  kTheta1A,
  kTheta2A,
  kTheta1B,
  kTheta2B,
  kSeparation,  // NaN where it cannot be computed
  kLength2,
  kOutcome,  // kPending, kEvent, kFailed or kLimit
  kEnded,    // 1 once no frame follows
  kStepSize,
  kViewSlots
};
enum Outcome { kPending, kEvent, kFailed, kLimit };

struct ExploreState {
  map::MapCommand command;
  bool wholeMap = false;        // the settings are ondrevi2_explore_map's, axes and all
  std::string ratioText = "2";  // as given: the program's field is typed with it
  std::string stepText = ".02";
  std::string runLink;
  std::optional<map::PairRun> pair;
  float length2 = 0;  // of the pair's start
  std::string error;
  std::string seconds;
  std::string csv;
  double view[kViewSlots] = {};
};

ExploreState explore;

int Fail(std::string why) {
  explore.error = std::move(why);
  return 0;
}

const char* Refuse(std::string why) {
  Fail(std::move(why));
  return nullptr;
}

const map::MapOptionRow* RowOf(std::string_view name) {
  for (const std::string_view setting : kSettings) {
    if (setting != name) continue;
    for (const map::MapOptionRow& row : map::MapOptionRows()) {
      if (row.text.name.substr(2) == name) return &row;
    }
  }
  return nullptr;
}

// Text the program's number field takes as it stands and reads as the map's option does: digits
// and at most one point, no sign (the value is above 0), at most 8 characters, the point among
// the first 7.
bool TypedInTheField(const std::string& text) {
  if (text.empty() || text.size() > 8) return false;
  const std::size_t point = text.find('.');
  if (point != std::string::npos &&
      (point >= 7 || text.find('.', point + 1) != std::string::npos)) {
    return false;
  }
  return text.find_first_not_of("0123456789.") == std::string::npos &&
         text.find_first_of("0123456789") != std::string::npos;
}

void StartPair(const map::CellStart& start) {
  explore.pair.emplace(explore.command.settings, start);
  explore.length2 = start.length2;
  explore.seconds.clear();
}

int InsideTheMap(int x, int y) {
  const map::MapSettings& settings = explore.command.settings;
  if (!explore.wholeMap) return Fail("no map is set");
  if (x < 0 || y < 0 || x >= settings.x.cells || y >= settings.y.cells) {
    return Fail("cell " + std::to_string(x) + ", " + std::to_string(y) + " is outside the map");
  }
  return 1;
}

void Defaults() {
  explore = ExploreState{};
  // Axes of quantities nothing here sets, so that every quantity is a fixed one.
  explore.command.settings.x = {map::Quantity::DOmega, 0, 0, 1};
  explore.command.settings.y = {map::Quantity::Mass, 1, 1, 1};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ondrevi2_explore_defaults() {
  Defaults();
}

EMSCRIPTEN_KEEPALIVE int ondrevi2_explore_set(const char* name, const char* value) {
  const map::MapOptionRow* row = RowOf(name);
  if (!row) return Fail(std::string("\"") + name + "\" is not a setting of a start");
  const std::string text = value;
  if (text.empty()) return Fail(std::string(name) + ": the value is empty");
  map::MapCommand changed = explore.command;
  try {
    row->apply(changed, text);
  } catch (const map::UsageError& error) {
    return Fail(std::string(name) + ": " + error.what());
  }
  explore.command = changed;
  if (std::string_view(name) == "ratio") explore.ratioText = text;
  if (std::string_view(name) == "step") explore.stepText = text;
  return 1;
}

EMSCRIPTEN_KEEPALIVE int ondrevi2_explore_start() {
  const map::MapSettings& settings = explore.command.settings;
  try {
    map::CheckMapSettings(settings);
  } catch (const map::UsageError& error) {
    // Only the step can break the limit's rules here: the limit is the map's 20 s.
    std::string why = error.what();
    const std::string_view limit = "--seconds: ";
    if (why.rfind(limit, 0) == 0) why.erase(0, limit.size());
    return Fail("step: " + why);
  }
  StartPair(map::StartOf(settings.omega, settings.fixed));
  return 1;
}

EMSCRIPTEN_KEEPALIVE int ondrevi2_explore_advance(int frames) {
  if (!explore.pair) return 0;
  int advanced = 0;
  while (advanced < frames && explore.pair->Current().event == map::PairEvent::Running) {
    explore.pair->Step();
    ++advanced;
  }
  return advanced;
}

EMSCRIPTEN_KEEPALIVE const double* ondrevi2_explore_view() {
  double* view = explore.view;
  if (!explore.pair) return view;
  const map::PairFrame& f = explore.pair->Current();
  view[kFrame] = static_cast<double>(f.frame);
  view[kTheta1A] = f.theta1A;
  view[kTheta2A] = f.theta2A;
  view[kTheta1B] = f.theta1B;
  view[kTheta2B] = f.theta2B;
  view[kSeparation] = f.event == map::PairEvent::Failed ? std::numeric_limits<double>::quiet_NaN()
                                                        : static_cast<double>(f.separation);
  view[kLength2] = explore.length2;
  view[kStepSize] = explore.command.settings.stepSize;
  switch (f.event) {
    case map::PairEvent::Running:
      view[kOutcome] = kPending;
      break;
    case map::PairEvent::Parted:
    case map::PairEvent::Flipped:
      view[kOutcome] = kEvent;
      break;
    case map::PairEvent::Failed:
      view[kOutcome] = kFailed;
      break;
    case map::PairEvent::Limit:
      view[kOutcome] = kLimit;
      break;
  }
  // The pair stops at its event, as the map's cell does.
  view[kEnded] = f.event == map::PairEvent::Running ? 0 : 1;
  return view;
}

EMSCRIPTEN_KEEPALIVE const char* ondrevi2_explore_seconds() {
  explore.seconds.clear();
  if (explore.pair) {
    const map::PairFrame& f = explore.pair->Current();
    if (f.event != map::PairEvent::Running && f.event != map::PairEvent::Limit) {
      explore.seconds = map::FramesAsSeconds(explore.command.settings, f.frame);
    }
  }
  return explore.seconds.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ondrevi2_explore_run_link() {
  const map::MapSettings& settings = explore.command.settings;
  const map::FixedQuantities& q = settings.fixed;
  if (explore.wholeMap) return Refuse("a map's cells are not started by the program's fields");
  if (q.angle1 != 0 || q.angle2 != 0)
    return Refuse("the program starts with both rods hanging straight down");
  if (settings.omega != 7 || map::StartOf(settings.omega, q).omegaB != 7.01f) {
    return Refuse("the program starts its upper rods at 7 and 7.01 rad/s");
  }
  if (q.mass != 0.5f) return Refuse("the program's pendulums have a mass ratio of 0.5");
  for (const std::string* text : {&explore.ratioText, &explore.stepText}) {
    if (!TypedInTheField(*text)) {
      return Refuse("the program's field takes up to 8 digits and a point: " + *text);
    }
  }
  const std::string keys =
      "N" + explore.ratioText + "{enter}{enter}{enter}{enter}" + explore.stepText + "{enter}";
  explore.runLink = frontends::RunLink({platform::Adapter::Vga, "2.7", keys});
  return explore.runLink.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ondrevi2_explore_error() {
  return explore.error.c_str();
}

EMSCRIPTEN_KEEPALIVE int ondrevi2_explore_map(const char* lines) {
  std::vector<std::string> arguments;
  const std::string text = lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    arguments.push_back(text.substr(begin, end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  map::MapCommand command;
  try {
    command = map::ParseMapOptions(arguments);
  } catch (const map::UsageError& error) {
    return Fail(error.what());
  }
  Defaults();
  explore.command = command;
  explore.wholeMap = true;
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* ondrevi2_explore_map_csv() {
  if (!explore.wholeMap) return Refuse("no map is set");
  const map::MapSettings& settings = explore.command.settings;
  const int cells = settings.x.cells * settings.y.cells;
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
  map::RunCells(settings, feed, stop);
  explore.csv = map::MapCsv(settings, frames);
  return explore.csv.c_str();
}

EMSCRIPTEN_KEEPALIVE double ondrevi2_explore_cell(int x, int y) {
  if (!InsideTheMap(x, y)) return 0;
  const map::MapSettings& settings = explore.command.settings;
  const std::int64_t outcome = map::RunCell(settings, x, y);
  if (outcome == map::kNever) return static_cast<double>(map::FrameLimit(settings) + 1);
  if (map::IsFailure(outcome)) return 0x1p40 + static_cast<double>(map::FailedFrame(outcome));
  return static_cast<double>(outcome);
}

EMSCRIPTEN_KEEPALIVE int ondrevi2_explore_start_cell(int x, int y) {
  if (!InsideTheMap(x, y)) return 0;
  StartPair(map::StartOf(explore.command.settings, x, y));
  return 1;
}

}  // extern "C"

int main() {
  Defaults();
  return 0;
}
