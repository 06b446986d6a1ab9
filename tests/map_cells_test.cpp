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
  double turned = std::remainder(static_cast<double>(start.theta2), 2 * std::numbers::pi);
  float lastTheta2 = start.theta2;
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
          // Each frame's change of the lower rod's angle taken the short way round.
          double change = static_cast<double>(state.trajectoryA.theta2) - lastTheta2;
          while (change > std::numbers::pi) change -= 2 * std::numbers::pi;
          while (change < -std::numbers::pi) change += 2 * std::numbers::pi;
          turned += change;
          lastTheta2 = state.trajectoryA.theta2;
          if (std::fabs(turned) > std::numbers::pi) return frame;
        }
      } catch (const platform::RuntimeError&) {
        return frame;
      }
    }
  } catch (const platform::RuntimeError&) {
    return 0;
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
  return settings;
}

class MapCells : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapCells, EveryCellIsTheProgramsRun) {
  MapSettings settings = SettingsOf(GetParam());
  settings.threads = 8;
  const std::vector<std::int64_t> frames = Map(settings);
  int events = 0;
  for (int y = 0; y < settings.y.cells; ++y) {
    for (int x = 0; x < settings.x.cells; ++x) {
      const std::int64_t frame = frames[static_cast<std::size_t>(y * settings.x.cells + x)];
      EXPECT_EQ(frame, ProgramRun(settings, x, y)) << "cell " << x << ", " << y;
      events += frame != map::kNever;
    }
  }
  // A map of nothing but cells that ran to the limit would prove little.
  EXPECT_GT(events, 0);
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
      } else {
        EXPECT_EQ(frames, cell) << x << "," << y;
        // A failure and the event both end the cell; which it was the frame does not say.
        const map::PairEvent kind =
            settings.until == map::Until::Part ? map::PairEvent::Parted : map::PairEvent::Flipped;
        if (cell == 0 || event != map::PairEvent::Failed) {
          EXPECT_EQ(event, cell == 0 ? map::PairEvent::Failed : kind) << x << "," << y;
        }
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
                1.28f}),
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

// The CSV of another map is refused, not mixed into this one.
TEST(MapCsv, RefusesTheCsvOfAnotherMap) {
  MapSettings settings;
  settings.x = {map::Quantity::Angle1, -1, 1, 4};
  settings.y = {map::Quantity::Angle2, -1, 1, 4};
  settings.seconds = 2;
  std::vector<std::int64_t> frames(16, map::kNotDone);
  frames[5] = 37;
  frames[6] = map::kNever;
  const std::string csv = map::MapCsv(settings, frames);
  ASSERT_EQ(csv, "x,y,seconds\n-0.25,-0.25,0.74\n0.25,-0.25,\n");
  struct Refused {
    const char* name;
    std::string text;
  };
  const Refused cases[] = {
      {"OtherHeader", "x,y,time\n"},
      {"OtherAxes", "x,y,seconds\n-0.3,-0.25,0.74\n"},
      {"OutOfOrder", "x,y,seconds\n0.25,-0.25,\n-0.25,-0.25,0.74\n"},
      {"BeyondTheLimit", "x,y,seconds\n-0.25,-0.25,2.02\n"},
      {"NoTimeOfThisStep", "x,y,seconds\n-0.25,-0.25,0.745\n"},
      {"NotANumber", "x,y,seconds\n-0.25,west,0.74\n"},
      {"TooManyFields", "x,y,seconds\n-0.25,-0.25,0.74,1\n"},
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

}  // namespace
