// Maps against the program's own run of each start. The reference here runs a cell as the
// program does, with nothing of the map's: the program-wide state set up as its restart does,
// simulation::IntegrateStep for trajectoryA and then trajectoryB each frame, and after each frame
// the separation the strip chart shows (or the lower rod's turn, followed in this file's own
// way). The map (lanes, the quick bound on the separation, threads, scattered order) must give
// every cell the same frame; and the same map must come out byte for byte alike on 1 and on 8
// threads, and when stopped part way and taken up again from its CSV.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "map/cell_runner.h"
#include "map/map_csv.h"
#include "map/map_grid.h"
#include "map/map_settings.h"
#include "map/pair_run.h"
#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "simulation/model.h"
#include "simulation/separation.h"
#include "simulation/state.h"

namespace {

using map::MapSettings;
using simulation::state;

// The frame of the cell's event, its failure, or kNever, from the program's own procedures.
std::int64_t ProgramRun(const MapSettings& settings, int x, int y) {
  const map::CellStart start = map::StartOf(settings, x, y);
  state = simulation::SimulationState{};
  state.pi = platform::StoreSingle(4.0L * std::atan(1.0L));
  state.twoPi = platform::StoreSingle(2.0L * state.pi);
  state.parameters = {1, start.length2, 1, start.mass2, settings.stepSize};
  state.trajectoryA = {start.theta1, start.theta2, start.omegaA, start.omegaA, 0};
  state.trajectoryB = {start.theta1, start.theta2, start.omegaB, start.omegaB, 0};
  const std::int64_t limit = map::FrameLimit(settings);
  // Each rod's angle counted from the start (brought into -pi..pi), each frame's change taken
  // the short way round.
  const auto inHalfTurns = [](float angle) {
    double a = angle;
    while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
    while (a < -std::numbers::pi) a += 2 * std::numbers::pi;
    return a;
  };
  double turned[2] = {inHalfTurns(start.theta1), inHalfTurns(start.theta2)};
  float last[2] = {start.theta1, start.theta2};
  try {
    simulation::ComputeStepFractions();
    simulation::ComputeCoefficients();
    for (std::int64_t frame = 1; frame <= limit; ++frame) {
      try {
        simulation::IntegrateStep(state.trajectoryA);
        simulation::IntegrateStep(state.trajectoryB);
        if (settings.until == map::Until::Part) {
          const float length2 = state.parameters.length2;
          const float separation = simulation::SeparationOf(
              simulation::PositionsOf(state.trajectoryA, 1, length2),
              simulation::PositionsOf(state.trajectoryB, 1, length2), 1, length2);
          if (separation > 0.1f) return frame;
        } else {
          const float now[2] = {state.trajectoryA.theta1, state.trajectoryA.theta2};
          bool over[2] = {false, false};
          for (int rod = 0; rod < 2; ++rod) {
            double change = static_cast<double>(now[rod]) - last[rod];
            while (change > std::numbers::pi) change -= 2 * std::numbers::pi;
            while (change < -std::numbers::pi) change += 2 * std::numbers::pi;
            turned[rod] += change;
            last[rod] = now[rod];
            over[rod] = std::fabs(turned[rod]) > std::numbers::pi;
          }
          if (over[1] || (settings.until == map::Until::FlipEither && over[0])) return frame;
        }
      } catch (const platform::RuntimeError&) {
        return map::FailedAt(frame);
      }
    }
  } catch (const platform::RuntimeError&) {
    return map::FailedAt(0);
  }
  return map::kNever;
}

std::vector<std::int64_t> Map(const MapSettings& settings) {
  std::vector<std::int64_t> frames(static_cast<std::size_t>(settings.x.cells * settings.y.cells),
                                   map::kNotDone);
  const std::atomic<bool> stop{false};
  EXPECT_TRUE(map::ComputeMap(settings, frames, stop, nullptr));
  return frames;
}

struct MapCase {
  const char* name;
  map::Axis x;
  map::Axis y;
  map::Until until;
  float omega;
  double seconds;
  float stepSize;
  map::FixedQuantities fixed = {};
  bool failures = false;  // whether some of its runs fail
};

void PrintTo(const MapCase& c, std::ostream* out) {
  *out << c.name;
}

MapSettings SettingsOf(const MapCase& c) {
  MapSettings settings;
  settings.x = c.x;
  settings.y = c.y;
  settings.until = c.until;
  settings.omega = c.omega;
  settings.seconds = c.seconds;
  settings.step = c.stepSize;
  settings.stepSize = c.stepSize;
  settings.fixed = c.fixed;
  return settings;
}

class MapCells : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapCells, EveryCellIsTheProgramsRun) {
  MapSettings settings = SettingsOf(GetParam());
  settings.threads = 8;
  const std::vector<std::int64_t> frames = Map(settings);
  int events = 0;
  int failures = 0;
  for (int y = 0; y < settings.y.cells; ++y) {
    for (int x = 0; x < settings.x.cells; ++x) {
      const std::int64_t frame = frames[static_cast<std::size_t>(y * settings.x.cells + x)];
      EXPECT_EQ(frame, ProgramRun(settings, x, y)) << "cell " << x << ", " << y;
      events += frame != map::kNever;
      failures += map::IsFailure(frame);
    }
  }
  // A map of nothing but cells that ran to the limit would prove little.
  EXPECT_GT(events, 0);
  EXPECT_EQ(failures > 0, GetParam().failures);
}

TEST_P(MapCells, ComesOutAlikeOnOneAndOnEightThreads) {
  MapSettings settings = SettingsOf(GetParam());
  settings.threads = 1;
  const std::string once = map::MapCsv(settings, Map(settings));
  settings.threads = 8;
  EXPECT_EQ(map::MapCsv(settings, Map(settings)), once);
  EXPECT_EQ(map::MapCsv(settings, Map(settings)), once);
}

constexpr double kPi = std::numbers::pi;

// A start's two pendulums frame by frame, as a view draws them, come to their event (or
// failure, or the limit) at the very frame of the map's cell.
TEST_P(MapCells, ThePairFrameByFrameEndsAtTheCellsFrame) {
  const MapSettings settings = SettingsOf(GetParam());
  for (int y = 0; y < settings.y.cells; ++y) {
    for (int x = 0; x < settings.x.cells; ++x) {
      map::PairRun pair(settings, map::StartOf(settings, x, y));
      std::int64_t frames = 0;
      while (pair.Current().event == map::PairEvent::Running) {
        frames = pair.Step().frame;
        ASSERT_LE(frames, map::FrameLimit(settings));
      }
      const map::PairEvent event = pair.Current().event;
      const std::int64_t cell = map::RunCell(settings, x, y);
      if (cell == map::kNever) {
        EXPECT_EQ(event, map::PairEvent::Limit) << x << "," << y;
        EXPECT_EQ(frames, map::FrameLimit(settings));
      } else if (map::IsFailure(cell)) {
        EXPECT_EQ(event, map::PairEvent::Failed) << x << "," << y;
        EXPECT_EQ(frames, map::FailedFrame(cell)) << x << "," << y;
      } else {
        EXPECT_EQ(event, settings.until == map::Until::Part ? map::PairEvent::Parted
                                                            : map::PairEvent::Flipped)
            << x << "," << y;
        EXPECT_EQ(frames, cell) << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapCells,
    ::testing::Values(
        MapCase{"PartOverBothAngles",
                {map::Quantity::Angle1, -kPi, kPi, 8},
                {map::Quantity::Angle2, -kPi, kPi, 8},
                map::Until::Part,
                7,
                20,
                0.02f},
        MapCase{"FlipFromRest",
                {map::Quantity::Angle1, -kPi, kPi, 8},
                {map::Quantity::Angle2, -kPi, kPi, 8},
                map::Until::Flip,
                0,
                20,
                0.02f},
        MapCase{"PartFromRest",
                {map::Quantity::Angle1, -kPi, kPi, 8},
                {map::Quantity::Angle2, -kPi, kPi, 8},
                map::Until::Part,
                0,
                20,
                0.02f},
        MapCase{"RatioAndMass",
                {map::Quantity::Ratio, 0.1, 6, 8},
                {map::Quantity::Mass, 0.05, 4, 8},
                map::Until::Part,
                7,
                10,
                0.02f},
        MapCase{"VelocityGapAndAngle",
                {map::Quantity::DOmega, -0.5, 0.5, 8},
                {map::Quantity::Angle1, 0, 3, 8},
                map::Until::Flip,
                4,
                10,
                0.05f},
        // Steps so large that runs blow up: a failed run's frame is the one that failed.
        MapCase{"BlowingUp",
                {map::Quantity::Angle1, -1, 1, 8},
                {map::Quantity::Ratio, 0.5, 3, 8},
                map::Until::Flip,
                7,
                400,
                1.28f,
                {},
                true},
        // Equal rods and masses released from rest, either rod's first flip.
        MapCase{"ClassicEitherRod",
                {map::Quantity::Angle1, -kPi, kPi, 9},
                {map::Quantity::Angle2, -kPi, kPi, 7},
                map::Until::FlipEither,
                0,
                20,
                0.02f,
                {.ratio = 1, .mass = 1}},
        // Off-axis quantities set: a start leaning, a heavier, shorter lower rod.
        MapCase{"FixedQuantitiesOffTheAxes",
                {map::Quantity::Angle1, -2, 2, 6},
                {map::Quantity::DOmega, -0.1f, 0.1f, 5},
                map::Until::Part,
                3,
                20,
                0.02f,
                {.angle2 = 1.5f, .ratio = 0.7f, .mass = 2}}),
    [](const ::testing::TestParamInfo<MapCase>& p) { return std::string(p.param.name); });

// A map big enough to be stopped part way (about half a second on one core), stopped at its first
// progress report after a cell is done, written as CSV, read back and completed: the CSV of the
// map run whole.
TEST(MapStop, StoppedAndTakenUpIsTheWholeMap) {
  MapSettings settings;
  settings.x = {map::Quantity::Angle1, -kPi, kPi, 128};
  settings.y = {map::Quantity::Angle2, -kPi, kPi, 128};
  settings.threads = 2;
  std::vector<std::int64_t> frames(128 * 128, map::kNotDone);
  std::atomic<bool> stop{false};
  const bool complete =
      map::ComputeMap(settings, frames, stop, [&](std::int64_t done, std::int64_t) {
        if (done > 0) stop = true;
      });
  ASSERT_FALSE(complete);
  const std::string partial = map::MapCsv(settings, frames);
  std::vector<std::int64_t> takenUp(frames.size(), map::kNotDone);
  map::ReadMapCsv(partial, "partial.csv", settings, takenUp);
  EXPECT_EQ(takenUp, frames);
  const std::atomic<bool> never{false};
  EXPECT_TRUE(map::ComputeMap(settings, takenUp, never, nullptr));
  settings.threads = 8;
  EXPECT_EQ(map::MapCsv(settings, takenUp), map::MapCsv(settings, Map(settings)));
}

MapSettings SmallMap() {
  MapSettings settings;
  settings.x = {map::Quantity::Angle1, -1, 1, 4};
  settings.y = {map::Quantity::Angle2, -1, 1, 4};
  settings.seconds = 2;
  return settings;
}

// The settings a small map's CSV carries, after the cells of its first rows.
constexpr const char* kSmallMapSettings[] = {
    "x,angle1:-1:1:4", "y,angle2:-1:1:4", "until,part",
    "omega,7",         "angle1,0",        "angle2,0",
    "ratio,2",         "mass,0.5",        "domega,0.00999999978",
    "seconds,2",       "step,0.02"};

std::string SmallMapCsv(const std::vector<std::string>& cells) {
  std::string text = "x,y,seconds,outcome,setting,value\n";
  std::size_t row = 0;
  for (const char* setting : kSmallMapSettings) {
    text += (row < cells.size() ? cells[row] : ",,,") + "," + setting + "\n";
    ++row;
  }
  for (; row < cells.size(); ++row) text += cells[row] + "\n";
  return text;
}

// The CSV of another map is refused, not mixed into this one.
TEST(MapCsv, RefusesTheCsvOfAnotherMap) {
  const MapSettings settings = SmallMap();
  std::vector<std::int64_t> frames(16, map::kNotDone);
  frames[5] = 37;
  frames[6] = map::kNever;
  frames[9] = map::FailedAt(12);
  const std::string csv = map::MapCsv(settings, frames);
  ASSERT_EQ(csv,
            SmallMapCsv({"-0.25,-0.25,0.74,parted", "0.25,-0.25,,none", "-0.25,0.25,0.24,failed"}));
  const std::string cells = "x,y,seconds,outcome,setting,value\n";
  struct Refused {
    const char* name;
    std::string text;
  };
  const Refused cases[] = {
      {"OtherHeader", "x,y,seconds\n"},
      {"OtherAxes", SmallMapCsv({"-0.3,-0.25,0.74,parted"})},
      {"OutOfOrder", SmallMapCsv({"0.25,-0.25,,none", "-0.25,-0.25,0.74,parted"})},
      {"BeyondTheLimit", SmallMapCsv({"-0.25,-0.25,2.02,parted"})},
      {"NoTimeOfThisStep", SmallMapCsv({"-0.25,-0.25,0.745,parted"})},
      {"OtherOutcome", SmallMapCsv({"-0.25,-0.25,0.74,flipped"})},
      {"NoneWithATime", SmallMapCsv({"-0.25,-0.25,0.74,none"})},
      {"NotANumber", SmallMapCsv({"-0.25,west,0.74,parted"})},
      {"TooManyFields", SmallMapCsv({"-0.25,-0.25,0.74,parted,1"})},
      {"SettingsCutShort", cells + "-0.25,-0.25,0.74,parted,x,angle1:-1:1:4\n"},
      {"Empty", ""},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int64_t> read(16, map::kNotDone);
    EXPECT_THROW(map::ReadMapCsv(c.text, "old.csv", settings, read), map::MapError);
  }
  std::vector<std::int64_t> read(16, map::kNotDone);
  map::ReadMapCsv(csv, "old.csv", settings, read);
  EXPECT_EQ(read, frames);
}

// Every setting that decides a cell's time: the CSV of a map made with it changed is refused,
// and the message names it.
TEST(MapCsv, RefusesACsvOfOtherSettingsNamingTheSetting) {
  const MapSettings settings = SmallMap();
  std::vector<std::int64_t> frames(16, map::kNotDone);
  frames[0] = 5;
  const std::string csv = map::MapCsv(settings, frames);
  struct Changed {
    const char* setting;
    void (*change)(MapSettings&);
  };
  const Changed cases[] = {
      {"--x", [](MapSettings& s) { s.x.to = 2; }},
      {"--y", [](MapSettings& s) { s.y.cells = 5; }},
      {"--until", [](MapSettings& s) { s.until = map::Until::Flip; }},
      {"--omega", [](MapSettings& s) { s.omega = 0; }},
      {"--ratio", [](MapSettings& s) { s.fixed.ratio = 1; }},
      {"--mass", [](MapSettings& s) { s.fixed.mass = 1; }},
      {"--domega", [](MapSettings& s) { s.fixed.domega = 0.02f; }},
      {"--seconds", [](MapSettings& s) { s.seconds = 3; }},
      {"--step",
       [](MapSettings& s) {
         s.step = 0.01;
         s.stepSize = 0.01f;
       }},
  };
  for (const Changed& c : cases) {
    SCOPED_TRACE(c.setting);
    MapSettings other = settings;
    c.change(other);
    std::vector<std::int64_t> read(static_cast<std::size_t>(other.x.cells * other.y.cells),
                                   map::kNotDone);
    try {
      map::ReadMapCsv(csv, "old.csv", other, read);
      ADD_FAILURE() << "taken up";
    } catch (const map::MapError& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("made with ") + c.setting + " "),
                std::string::npos)
          << error.what();
    }
  }
}

// A write cut inside its last row leaves that cell to run again, rather than taking up a time
// cut short ("0.7" of "0.74").
TEST(MapCsv, LeavesOutALastRowWithoutItsLineFeed) {
  const MapSettings settings = SmallMap();
  std::vector<std::int64_t> frames(16, map::kNotDone);
  for (int c = 0; c < 12; ++c) frames[static_cast<std::size_t>(c)] = 37;
  const std::string csv = map::MapCsv(settings, frames);
  std::vector<std::int64_t> read(16, map::kNotDone);
  map::ReadMapCsv(csv.substr(0, csv.size() - 3), "old.csv", settings, read);
  std::vector<std::int64_t> expected = frames;
  expected[11] = map::kNotDone;
  EXPECT_EQ(read, expected);
}

// A grid that is not square, stopped and taken up: x runs fastest in the CSV as in the cells.
TEST(MapCsv, TakesUpAGridThatIsNotSquare) {
  MapSettings settings = SmallMap();
  settings.x.cells = 5;
  settings.y.cells = 3;
  std::vector<std::int64_t> frames(15, map::kNotDone);
  for (int c = 0; c < 15; c += 2) frames[static_cast<std::size_t>(c)] = c + 1;
  frames[7] = map::kNever;
  std::vector<std::int64_t> read(15, map::kNotDone);
  map::ReadMapCsv(map::MapCsv(settings, frames), "old.csv", settings, read);
  EXPECT_EQ(read, frames);
}

// An event at the limit frame is the cell's; with the limit a frame short it is none.
TEST(MapCells, AnEventAtTheLimitFrameCounts) {
  MapSettings settings;
  settings.x = {map::Quantity::Angle1, 0, 0, 1};
  settings.y = {map::Quantity::Angle2, 0, 0, 1};
  const std::int64_t frame = map::RunCell(settings, 0, 0);
  ASSERT_GT(frame, 1);
  settings.seconds = static_cast<double>(frame) * settings.step;
  EXPECT_EQ(map::RunCell(settings, 0, 0), frame);
  settings.seconds = static_cast<double>(frame - 1) * settings.step;
  EXPECT_EQ(map::RunCell(settings, 0, 0), map::kNever);
}

// A start angle above pi is brought into -pi..pi before it is followed: 2 pi - 0.1 hangs
// 0.1 left of straight down, far from flipping from rest, for either rod.
TEST(MapCells, AFlipStartAbovePiIsAnAngleOfTheHalfTurns) {
  for (const map::Quantity rod : {map::Quantity::Angle1, map::Quantity::Angle2}) {
    SCOPED_TRACE(map::QuantityName(rod));
    MapSettings settings;
    settings.until = map::Until::FlipEither;
    settings.omega = 0;
    settings.x = {rod, 2 * kPi - 0.1, 2 * kPi - 0.1, 1};
    settings.y = {map::Quantity::DOmega, 0.01, 0.01, 1};
    settings.seconds = 2;
    EXPECT_EQ(map::RunCell(settings, 0, 0), map::kNever);
  }
}

// A start whose restart values leave the single range fails at frame 0, as the program's
// restart raises there.
TEST(MapCells, AStartBeyondTheSingleRangeFailsAtFrameZero) {
  MapSettings settings;
  settings.x = {map::Quantity::Angle1, 0, 0, 1};
  settings.y = {map::Quantity::Angle2, 0, 0, 1};
  settings.omega = 1e20f;
  EXPECT_EQ(map::RunCell(settings, 0, 0), map::FailedAt(0));
}

}  // namespace
