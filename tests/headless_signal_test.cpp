// SIGTERM, SIGINT and SIGHUP to a running ondrevi2-headless: the run ends as "E" ends it, with
// its outputs written, video.dat complete or absent, and a shared run's folder removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/shared_run.h"
#include "platform/adapters.h"
#include "support/program_texts.h"
#include "support/scratch_folder.h"
#include "support/text_parts.h"

namespace {

namespace fs = std::filesystem;

using testing_support::FileBytes;
using testing_support::FolderEntries;
using testing_support::kVgaVideoDat;
using testing_support::Split;

struct SignalCase {
  const char* what;
  bool videoDat;         // video.dat is there before the run
  std::string keys;      // the run is still going after `delay`
  const char* onScreen;  // in the text output: where the signal found the program
  bool writesVideoDat;   // the run has got past the first run's questions
};

std::string Repeat(const std::string& keys, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += keys;
  return repeated;
}

// No case ever ends by itself: the animation runs to a frame limit it does not reach in the
// test's time, and the calibration is kept busy by some seconds' worth of keys. A wait with no
// key left ends a headless run at once, so no case can hold one.
const SignalCase kCases[] = {
    {"main screen", true, "", "Separation", false},
    {"pausing and going on", true, Repeat("Px", 20000), "Separation", false},
    {"calibration", false, "{enter}" + Repeat("+-", 60000), "form a circle", false},
    {"main screen of a first run", false, "{enter}{enter}", "Separation", true},
};

class HeadlessSignal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("signal_"); }
  void TearDown() override { fs::remove_all(folder_); }

  // Starts the program with `arguments`, its standard error into `err`, sends the signal after
  // `delay`, and returns the exit status (-1 unless it exited; a run that outlives the signal
  // by 20 s is killed).
  int RunAndSignal(const fs::path& err, const std::vector<std::string>& arguments,
                   std::chrono::milliseconds delay) {
    std::vector<char*> argv = {const_cast<char*>(ONDREVI2_HEADLESS_EXE)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (!temp_.empty()) setenv("TMPDIR", temp_.c_str(), 1);
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      execv(ONDREVI2_HEADLESS_EXE, argv.data());
      _exit(127);
    }
    if (child < 0) return -1;
    std::this_thread::sleep_for(delay);
    kill(child, GetParam());
    int raw = 0;
    for (int i = 0; i < 2000 && waitpid(child, &raw, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(child, &raw, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &raw, 0);
      return -1;
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // Runs in a fresh subfolder with every output, and signals after `delay`.
  int RunAndSignal(const fs::path& work, const std::string& keys, std::chrono::milliseconds delay) {
    std::vector<std::string> arguments = {
        "--workdir", (work / "dat").string(),        "--frames",     "2000000000",
        "--text",    (work / "screen.txt").string(), "--screenshot", (work / "screen.png").string(),
        "--trace",   (work / "trace.csv").string()};
    if (!keys.empty()) arguments.insert(arguments.end(), {"--keys", keys});
    return RunAndSignal(work / "err.txt", arguments, delay);
  }

  fs::path folder_;
  fs::path temp_;  // the run's TMPDIR, when not empty
};

TEST_P(HeadlessSignal, EndsTheRunAsTheProgramsOwnEndWithItsOutputs) {
  for (const SignalCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path work = folder_ / c.what;
    fs::create_directories(work / "dat");
    if (c.videoDat) std::ofstream(work / "dat" / "video.dat", std::ios::binary) << kVgaVideoDat;

    EXPECT_EQ(RunAndSignal(work, c.keys, std::chrono::milliseconds(300)), 0);
    EXPECT_EQ(FileBytes(work / "err.txt"), "ended\n");
    const std::string text = FileBytes(work / "screen.txt");
    EXPECT_NE(text.find(c.onScreen), std::string::npos) << text;
    const fs::path shot = work / "screen.png";
    EXPECT_TRUE(fs::is_regular_file(shot) && fs::file_size(shot) > 0);

    // Every frame that began has its row, in order; the signal stopped it.
    const std::vector<std::string> rows = Split(FileBytes(work / "trace.csv"), '\n');
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 1; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].substr(0, rows[i].find(',')), std::to_string(i)) << rows[i];
    }

    // video.dat is complete or absent, and nothing else is left in its folder.
    const bool expectFile = c.videoDat || c.writesVideoDat;
    EXPECT_EQ(FolderEntries(work / "dat"),
              expectFile ? std::vector<std::string>{"video.dat"} : std::vector<std::string>{});
    if (expectFile) {
      EXPECT_EQ(FileBytes(work / "dat" / "video.dat"), kVgaVideoDat);
    }
  }
}

// An output that blocks on a FIFO: the signal ends the wait, that output fails with the
// system's reason, the others are written, and the run ends as it does at a poll.
TEST_P(HeadlessSignal, EndsAWaitOnABlockedOutput) {
  const struct {
    const char* what;
    const char* option;
    bool reader;           // the FIFO is open for reading, but never read
    const char* stopLine;  // nullptr: a trace that cannot be made stops before the run
  } cases[] = {
      {"text into a FIFO nobody opens", "--text", false, "ended\n"},
      {"trace into a FIFO nobody opens", "--trace", false, nullptr},
      {"trace into a FIFO nobody reads", "--trace", true, "ended\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = folder_ / c.what;
    fs::create_directories(work / "dat");
    std::ofstream(work / "dat" / "video.dat", std::ios::binary) << kVgaVideoDat;
    const fs::path fifo = work / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    // Without a frame limit "E" ends the run at once; with one the trace fills the FIFO.
    std::vector<std::string> arguments = {"--workdir",    (work / "dat").string(),
                                          "--screenshot", (work / "screen.png").string(),
                                          c.option,       fifo.string()};
    if (c.reader) {
      arguments.insert(arguments.end(), {"--frames", "2000000000"});
    } else {
      arguments.insert(arguments.end(), {"--keys", "E"});
    }

    EXPECT_EQ(RunAndSignal(work / "err.txt", arguments, std::chrono::milliseconds(300)), 1);
    if (reader >= 0) close(reader);
    const std::string failure =
        "ondrevi2-headless: cannot write " + fifo.string() + ": Interrupted system call\n";
    EXPECT_EQ(FileBytes(work / "err.txt"), c.stopLine ? c.stopLine + failure : failure);
    EXPECT_EQ(fs::exists(work / "screen.png"), c.stopLine != nullptr);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  }
}

// A shared run replays from a folder of its own in TMPDIR: the signal leaves none behind, and a
// run killed outright leaves one that the next replay removes (a live replay's stays).
class HeadlessReplaySignal : public HeadlessSignal {};

TEST_P(HeadlessReplaySignal, LeavesNoReplayFolderBehind) {
  // No keys: with --frames the run goes on.
  const std::string kLongRun = frontends::RunLink({platform::Adapter::Vga, "2.7", ""});
  temp_ = folder_ / "tmp";
  fs::create_directories(temp_);
  const fs::path work = folder_ / "work";
  fs::create_directories(work);
  const std::vector<std::string> arguments = {
      "--run", kLongRun, "--frames", "2000000000", "--text", (work / "screen.txt").string()};
  if (GetParam() == SIGKILL) {
    EXPECT_EQ(RunAndSignal(work / "err.txt", arguments, std::chrono::milliseconds(300)), -1);
    const std::vector<std::string> killed = FolderEntries(temp_);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_TRUE(killed[0].starts_with("ondrevi2-run-")) << killed[0];
    // The next replay removes it; the folder of a replay still running, and one that is not a
    // replay's, stay.
    fs::create_directories(temp_ / "ondrevi2-run-made-by-hand");
    const std::vector<std::string> next = {"--run", kLongRun, "--frames", "2000000000"};
    EXPECT_EQ(RunAndSignal(work / "next.txt", next, std::chrono::milliseconds(300)), -1);
    const std::vector<std::string> left = FolderEntries(temp_);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "ondrevi2-run-made-by-hand"), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), killed[0]), 0);
    const std::vector<std::string> last = {"--run", kLongRun, "--frames", "1"};
    EXPECT_EQ(RunAndSignal(work / "last.txt", last, std::chrono::milliseconds(300)), 0);
    EXPECT_EQ(FolderEntries(temp_), std::vector<std::string>{"ondrevi2-run-made-by-hand"});
    return;
  }
  EXPECT_EQ(RunAndSignal(work / "err.txt", arguments, std::chrono::milliseconds(300)), 0);
  EXPECT_EQ(FileBytes(work / "err.txt"), "ended\n");
  EXPECT_NE(FileBytes(work / "screen.txt").find("Separation"), std::string::npos);
  EXPECT_EQ(FolderEntries(temp_), std::vector<std::string>{});
  EXPECT_EQ(FolderEntries(work), (std::vector<std::string>{"err.txt", "screen.txt"}));
}

std::string SignalName(const ::testing::TestParamInfo<int>& signal) {
  switch (signal.param) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "SIGKILL";
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalName);
INSTANTIATE_TEST_SUITE_P(Signals, HeadlessReplaySignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL), SignalName);

}  // namespace
