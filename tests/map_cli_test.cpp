// ondrevi2-map as a user runs it: cells against the traces of the real ondrevi2-headless
// typed at through the parameter screen, Ctrl+C and going on, and the usage errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "simulation/separation.h"
#include "simulation/state.h"
#include "support/headless_cli.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::FileBytes;
using testing_support::ShellQuoted;

class MapCli : public testing_support::ScratchFolderTest {
 protected:
  // Runs ondrevi2-map in the scratch folder; returns its exit status, standard error in err_.
  int Map(const std::vector<std::string>& arguments) {
    std::string command =
        "cd " + ShellQuoted(folder_.string()) + " && timeout 300 " + ShellQuoted(ONDREVI2_MAP_EXE);
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    command += " 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    err_ = FileBytes(folder_ / "err.txt");
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  std::vector<std::vector<std::string>> CsvRows(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(FileBytes(folder_ / name));
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::size_t at = 0;
      for (;;) {
        const std::size_t comma = line.find(',', at);
        fields.push_back(line.substr(at, comma == std::string::npos ? comma : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      rows.push_back(fields);
    }
    return rows;
  }

  std::string err_;
};

struct TraceRow {
  long stepCount;
  simulation::PendulumState a;
  simulation::PendulumState b;
};

// The trace of a headless run that types `ratio` into the parameter screen in its first frame
// (Enter takes the other four defaults) and then runs `frames` frames from the restart.
std::vector<TraceRow> HeadlessTrace(const std::filesystem::path& folder, const std::string& ratio,
                                    int frames) {
  const std::filesystem::path work = folder / ("work-" + ratio);
  std::filesystem::create_directories(work);
  std::ofstream(work / "video.dat", std::ios::binary) << " 3             2.7 \r\n";
  const std::filesystem::path trace = folder / ("trace-" + ratio + ".csv");
  const std::string command = "timeout 120 " + ShellQuoted(ONDREVI2_HEADLESS_EXE) + " --workdir " +
                              ShellQuoted(work.string()) + " --keys " +
                              ShellQuoted("N" + ratio + "{enter}{enter}{enter}{enter}{enter}") +
                              " --frames " + std::to_string(frames + 1) + " --trace " +
                              ShellQuoted(trace.string()) + " 2>/dev/null </dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<TraceRow> rows;
  std::istringstream in(FileBytes(trace));
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    TraceRow row;
    long frame = 0;
    long idle = 0;
    if (std::sscanf(line.c_str(), "%ld,%ld,%ld,%f,%f,%f,%f,%f,%f,%f,%f", &frame, &row.stepCount,
                    &idle, &row.a.theta1, &row.a.omega1, &row.a.theta2, &row.a.omega2,
                    &row.b.theta1, &row.b.omega1, &row.b.theta2, &row.b.omega2) == 11 &&
        frame > 1) {  // frame 1 ran with the old parameters, before "N"
      rows.push_back(row);
    }
  }
  EXPECT_EQ(static_cast<int>(rows.size()), frames);
  return rows;
}

// A rod's angle from the trace, each frame's turn taken the short way round; true once it is
// more than half a turn from hanging down.
struct TurnCount {
  double turned = 0;
  float last = 0;
  bool Over(float angle) {
    double change = static_cast<double>(angle) - last;
    while (change > std::numbers::pi) change -= 2 * std::numbers::pi;
    while (change < -std::numbers::pi) change += 2 * std::numbers::pi;
    turned += change;
    last = angle;
    return std::fabs(turned) > std::numbers::pi;
  }
};

// The first stepCount of the trace at which the pendulums part, or the lower rod of the first
// (with "flip-either" either rod) has turned over the top; "" when none does.
std::string EventTime(const std::vector<TraceRow>& rows, float length2, const std::string& until) {
  TurnCount upper;
  TurnCount lower;
  for (const TraceRow& row : rows) {
    bool event = false;
    if (until == "part") {
      event =
          simulation::SeparationOf(simulation::PositionsOf(row.a, 1, length2),
                                   simulation::PositionsOf(row.b, 1, length2), 1, length2) > 0.1f;
    } else {
      const bool upperOver = upper.Over(row.a.theta1);
      event = lower.Over(row.a.theta2) || (until == "flip-either" && upperOver);
    }
    if (event) {
      char text[32];
      std::snprintf(text, sizeof text, "%.15g", static_cast<double>(row.stepCount) * 0.02);
      return text;
    }
  }
  return "";
}

// Eight rod-length ratios, the one quantity of a start besides the step that the parameter
// screen takes: each cell's time is the one the headless program's trace shows.
TEST_F(MapCli, EveryCellIsTheTimeInTheHeadlessTrace) {
  for (const std::string until : {"part", "flip", "flip-either"}) {
    SCOPED_TRACE(until);
    const std::string csv = until + ".csv";
    ASSERT_EQ(Map({"--x", "ratio:0.5:4.5:8", "--y", "angle1:0:0:1", "--until", until, "--seconds",
                   "20", "--csv", csv}),
              0)
        << err_;
    const auto rows = CsvRows(csv);
    ASSERT_EQ(rows.size(), 12u);  // 8 cells, then 3 rows for the rest of the 11 settings
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"x", "y", "seconds", "outcome", "setting", "value"}));
    int events = 0;
    for (std::size_t i = 1; i <= 8; ++i) {
      const std::string& ratio = rows[i][0];
      SCOPED_TRACE("ratio " + ratio);
      EXPECT_EQ(rows[i][1], "0");
      const std::vector<TraceRow> trace = HeadlessTrace(folder_, ratio, 1000);
      EXPECT_EQ(rows[i][2], EventTime(trace, std::stof(ratio), until));
      EXPECT_EQ(rows[i][3], rows[i][2].empty() ? "none" : until == "part" ? "parted" : "flipped");
      events += !rows[i][2].empty();
    }
    EXPECT_GT(events, 0);
  }
}

// Ctrl+C part way: the cells done are written (status 130), and the same command completes
// them to the very bytes of a map run whole.
TEST_F(MapCli, InterruptedAndGoneOnIsTheWholeMap) {
  const std::vector<std::string> common = {
      "--x", "angle1:-3.14:3.14:256", "--y", "angle2:-3.14:3.14:256", "--threads", "2"};
  auto with = [&common](std::vector<std::string> more) {
    more.insert(more.begin(), common.begin(), common.end());
    return more;
  };
  ASSERT_EQ(Map(with({"--csv", "whole.csv", "--png", "whole.png"})), 0) << err_;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    std::vector<std::string> arguments = with({"--csv", "part.csv", "--png", "part.png"});
    std::vector<char*> argv = {const_cast<char*>(ONDREVI2_MAP_EXE)};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stderr);
    execv(ONDREVI2_MAP_EXE, argv.data());
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(child, SIGINT);
  int raw = 0;
  ASSERT_EQ(waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 130) << "the map ended before the signal; make it bigger";
  const std::size_t whole = CsvRows("whole.csv").size();
  const std::size_t stopped = CsvRows("part.csv").size();
  EXPECT_GT(stopped, 1u);
  EXPECT_LT(stopped, whole);

  ASSERT_EQ(Map(with({"--csv", "part.csv", "--png", "part.png"})), 0) << err_;
  EXPECT_NE(err_.find("taking up part.csv: " + std::to_string(stopped - 1) + " of 65536 cells"),
            std::string::npos)
      << err_;
  EXPECT_EQ(FileBytes(folder_ / "part.csv"), FileBytes(folder_ / "whole.csv"));
  EXPECT_EQ(FileBytes(folder_ / "part.png"), FileBytes(folder_ / "whole.png"));
}

TEST_F(MapCli, RefusesWhatCannotRun) {
  struct Refused {
    std::vector<std::string> arguments;
    std::string message;
  };
  std::ofstream(folder_ / "other.csv") << "a,b\n1,2\n";
  const Refused cases[] = {
      {{"--x", "speed:0:1:4"}, "--x: unknown quantity \"speed\""},
      {{"--x", "angle1:0:1"}, "--x: \"angle1:0:1\" is not NAME:FROM:TO:CELLS"},
      {{"--y", "angle2:0:1:0"}, "--y: \"0\" is not a whole number from 1 to 8192"},
      {{"--x", "ratio:-1:1:4", "--y", "angle1:0:1:2"}, "--x: every cell's ratio must be above 0"},
      {{"--x", "angle2:0:1:4"}, "--x and --y: both axes are angle2"},
      {{"--until", "never"}, "--until: \"never\" is not part, flip or flip-either"},
      {{"--step", "0"}, "--step: the step must be above 0"},
      {{"--seconds", "0.01"}, "--seconds: the limit must be at least one step"},
      {{"--omega", "fast"}, "--omega: \"fast\" is not a number"},
      {{"--threads", "0"}, "--threads: \"0\" is not a whole number from 1 to 4096"},
      {{"--csv", "a.csv", "--csv", "b.csv"}, "--csv: given twice"},
      {{"--frames", "3"}, "unknown option \"--frames\""},
      {{"--x", "angle1:0:1:2", "--y", "angle2:0:1:2", "--csv", "other.csv"},
       "other.csv: line 1: the header is not \"x,y,seconds,outcome,setting,value\""},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Map(c.arguments), 2);
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
  }
  // The file that is not this map's is left as it was.
  EXPECT_EQ(FileBytes(folder_ / "other.csv"), "a,b\n1,2\n");
}

// The faults a hostile user finds: each refused before anything runs, with its message and
// status, and nothing written.
TEST_F(MapCli, RefusesHostileCommandsBeforeAnythingRuns) {
  const std::vector<std::string> small = {"--x", "angle1:0:1:2", "--y", "angle2:0:1:2"};
  const auto with = [&small](std::vector<std::string> more) {
    more.insert(more.begin(), small.begin(), small.end());
    return more;
  };
  std::filesystem::create_symlink("same.csv", folder_ / "link.png");
  ASSERT_EQ(mkfifo((folder_ / "fifo.csv").c_str(), 0600), 0);
  struct Refused {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Refused cases[] = {
      {"HugeSeconds", with({"--seconds", "2e17"}), 2, "--seconds: more than 2147483647 steps"},
      {"FarTooManySeconds", with({"--seconds", "1e300"}), 2,
       "--seconds: more than 2147483647 steps"},
      {"TinyStep", with({"--step", "1e-20"}), 2, "--seconds: more than 2147483647 steps"},
      {"OneFileTwice", with({"--csv", "same.csv", "--png", "same.csv"}), 2,
       "--csv \"same.csv\" and --png \"same.csv\" are the same file"},
      {"OneFileByDot", with({"--csv", "same.csv", "--png", "./same.csv"}), 2, "are the same file"},
      {"OneFileByALink", with({"--csv", "same.csv", "--png", "link.png"}), 2, "are the same file"},
      {"Fifo", with({"--csv", "fifo.csv"}), 2, "cannot take up fifo.csv: it is not a regular file"},
      {"Device", with({"--csv", "/dev/zero"}), 2,
       "cannot take up /dev/zero: it is not a regular file"},
      {"MissingFolder", with({"--csv", "missing/map.csv", "--png", "map.png"}), 1,
       "cannot write missing/map.csv: No such file or directory; nothing has run"},
      {"RatioOnAnAxis", {"--x", "ratio:1:2:2", "--ratio", "1"}, 2, "--ratio: ratio is on an axis"},
      {"MassNotAbove0", with({"--mass", "0"}), 2, "--mass: it must be above 0"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Map(c.arguments), c.status) << err_;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(err_.find("cells in"), std::string::npos) << err_;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "same.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "map.png"));
  }
}

// A CSV made with other settings is refused and left alone; made with the same, taken up.
TEST_F(MapCli, TakesUpOnlyTheCsvOfTheSameSettings) {
  const std::vector<std::string> small = {"--x",           "angle1:-3:3:6", "--y",
                                          "angle2:-3:3:4", "--csv",         "map.csv"};
  const auto with = [&small](std::vector<std::string> more) {
    more.insert(more.begin(), small.begin(), small.end());
    return more;
  };
  ASSERT_EQ(Map(small), 0) << err_;
  const std::string made = FileBytes(folder_ / "map.csv");
  const std::pair<std::vector<std::string>, std::string> others[] = {
      {{"--until", "flip", "--omega", "0"}, "made with --until part, not flip"},
      {{"--omega", "6"}, "made with --omega 7, not 6"},
      {{"--seconds", "10"}, "made with --seconds 20, not 10"},
      {{"--step", "0.01"}, "made with --step 0.02, not 0.01"},
      {{"--ratio", "1"}, "made with --ratio 2, not 1"},
  };
  for (const auto& [more, message] : others) {
    SCOPED_TRACE(message);
    EXPECT_EQ(Map(with(more)), 2);
    EXPECT_NE(err_.find("map.csv: " + message), std::string::npos) << err_;
    EXPECT_EQ(FileBytes(folder_ / "map.csv"), made);
  }
  ASSERT_EQ(Map(small), 0) << err_;
  EXPECT_NE(err_.find("taking up map.csv: 24 of 24 cells done"), std::string::npos) << err_;
  EXPECT_EQ(FileBytes(folder_ / "map.csv"), made);
}

// More threads than the system can start (their stacks beyond the address space allowed): the
// map runs on those it could start and says so.
TEST_F(MapCli, RunsOnTheThreadsTheSystemCanStart) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#endif
  const std::string command = "cd " + ShellQuoted(folder_.string()) + " && ulimit -v 1000000 && " +
                              ShellQuoted(ONDREVI2_MAP_EXE) +
                              " --x angle1:0:1:4 --y angle2:0:1:4 --threads 4096 --csv t.csv" +
                              " 2>err.txt </dev/null";
  const int raw = std::system(command.c_str());
  err_ = FileBytes(folder_ / "err.txt");
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err_;
  EXPECT_NE(err_.find("the system could start only "), std::string::npos) << err_;
  EXPECT_EQ(CsvRows("t.csv").size(), 17u);
}

}  // namespace
