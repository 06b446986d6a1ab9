// Whole runs of ondrevi2-headless: how they stop, and what they leave behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_cli.h"
#include "support/png_reading.h"
#include "support/program_texts.h"
#include "support/scratch_folder.h"
#include "support/text_parts.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::CliOutcome;
using testing_support::FileBytes;
using testing_support::kCgaVideoDat;
using testing_support::kVgaVideoDat;
using testing_support::Split;

// Eleven columns: three counters, then four floats for each of the two pendulums. The tests below
// pick fields by position, so a change of order here means changing their indexes too.
constexpr char kTraceHeader[] =
    "frame,stepCount,idleIterations,aTheta1,aOmega1,aTheta2,aOmega2,bTheta1,bOmega1,bTheta2,"
    "bOmega2";

class HeadlessRun : public testing_support::HeadlessCliTest {
 protected:
  // Runs the program from the test folder with `--workdir work` and `arguments`.
  Outcome Run(const std::vector<std::string>& arguments) {
    // The current folder stays the test folder, so relative output names such as trace.csv land in
    // folder_ while video.dat is kept in work. Going through the base class is needed, since this
    // Run hides the one it calls.
    std::vector<std::string> all = {"--workdir", "work"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return HeadlessCliTest::Run(all);
  }

  // The trace's rows as fields, checking the header.
  std::vector<std::vector<std::string>> TraceRows(const std::string& name) {
    const std::vector<std::string> lines = Split(FileBytes(folder_ / name), '\n');
    EXPECT_FALSE(lines.empty());
    // ASSERT macros return without a value and cannot be used in a function that returns one, so
    // this return keeps lines[0] from being read when there is no line.
    if (lines.empty()) return {};
    EXPECT_EQ(lines[0], kTraceHeader);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(Split(lines[i], ','));
    return rows;
  }
};

struct StopCase {
  const char* what;
  std::vector<std::string> arguments;
  const char* reason;
  // frame, stepCount, idleIterations of every trace row
  std::vector<std::vector<std::string>> rows;
};

TEST_F(HeadlessRun, StopsByTheRulesAndTracesEveryFrame) {
  // Each frame of "x{idle 1}" polls once: frame 1 takes x, frame 2 takes the idle, and frame 3
  // finds nothing left and stops. With --frames, an empty poll no longer stops the run, but a
  // pause that waits for a key still does. After N the frame number goes on to 3 while stepCount
  // starts again at 1. In "PE{idle 1}" the E only ends the pause; taken as a command it would give
  // "ended" instead of "frame limit".
  const std::vector<StopCase> cases = {
      {"E ends the program in the first frame", {"--keys", "E"}, "ended", {{"1", "1", "0"}}},
      {"keys used up at the first poll", {}, "keys used up", {{"1", "1", "0"}}},
      {"keys used up at the poll after the last key",
       {"--keys", "x{idle 1}"},
       "keys used up",
       {{"1", "1", "0"}, {"2", "2", "0"}, {"3", "3", "0"}}},
      {"frame limit, polls after the last key find none",
       {"--keys", "-", "--frames", "3"},
       "frame limit",
       {{"1", "1", "1200"}, {"2", "2", "1200"}, {"3", "3", "0"}}},
      {"frames counted across a restart (N, five defaults taken)",
       {"--keys", "{idle 1}N{enter}{enter}{enter}{enter}{enter}", "--frames", "4"},
       "frame limit",
       {{"1", "1", "0"}, {"2", "2", "0"}, {"3", "1", "0"}, {"4", "2", "0"}}},
      {"a pause with no key left stops a limited run",
       {"--keys", "-P", "--frames", "100"},
       "keys used up",
       {{"1", "1", "1200"}, {"2", "2", "0"}}},
      {"the key ending the pause is not a command",
       {"--keys", "PE{idle 1}", "--frames", "3"},
       "frame limit",
       {{"1", "1", "0"}, {"2", "2", "0"}, {"3", "3", "0"}}},
  };
  for (const StopCase& c : cases) {
    // Written again for every case, so none of them depends on what an earlier run left in the
    // folder or starts with the first run's questions.
    WriteVideoDat(kVgaVideoDat);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--trace", "trace.csv"});
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0) << c.what;
    EXPECT_EQ(outcome.err, std::string(c.reason) + "\n") << c.what;
    const auto rows = TraceRows("trace.csv");
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 11u) << c.what;
      // Only the three counters are compared here; the float columns have a test of their own.
      EXPECT_EQ(std::vector<std::string>(rows[i].begin(), rows[i].begin() + 3), c.rows[i])
          << c.what << ", row " << i + 1;
    }
  }
}

TEST_F(HeadlessRun, TraceNumbersReadBackAsTheFloatsOfTheRun) {
  WriteVideoDat(kVgaVideoDat);
  ASSERT_EQ(Run({"--frames", "50", "--trace", "trace.csv"}).status, 0);
  const auto rows = TraceRows("trace.csv");
  ASSERT_EQ(rows.size(), 50u);
  for (const auto& row : rows) {
    // Column 3 is the first float; the counters before it are skipped.
    for (std::size_t column = 3; column < row.size(); ++column) {
      char buffer[32];
      const float value = std::strtof(row[column].c_str(), nullptr);
      // Nine significant digits are enough to tell any two 32-bit floats apart, so reading a field
      // and printing it again must give the same text. A trace written with fewer digits would
      // fail: "0.1" reads as a float that prints as 0.100000001.
      std::snprintf(buffer, sizeof buffer, "%.9g", value);
      EXPECT_EQ(buffer, row[column]);
    }
  }
  // Both pendulums start alike but for omega1, and the upper rods swing to the right.
  EXPECT_GT(std::strtof(rows[0][3].c_str(), nullptr), 0.1f);
  EXPECT_LT(std::strtof(rows[0][3].c_str(), nullptr), 0.2f);
  // Columns 4 and 8 are aOmega1 and bOmega1, compared as text. If they were equal, both pendulums
  // would have started alike.
  EXPECT_NE(rows[0][4], rows[0][8]);
}

TEST_F(HeadlessRun, SameOptionsSameOutputs) {
  WriteVideoDat(kVgaVideoDat);
  // The two runs differ only in their output names. Anything taken from the clock or from a
  // changing seed would show up as a difference in bytes.
  const std::vector<std::string> arguments = {"--keys", "{idle 20}2-{idle 30}5", "--frames", "80"};
  std::vector<std::string> first = arguments;
  first.insert(first.end(), {"--trace", "1.csv", "--screenshot", "1.png", "--text", "1.txt"});
  std::vector<std::string> second = arguments;
  second.insert(second.end(), {"--trace", "2.csv", "--screenshot", "2.png", "--text", "2.txt"});
  ASSERT_EQ(Run(first).status, 0);
  ASSERT_EQ(Run(second).status, 0);
  for (const char* extension : {".csv", ".png", ".txt"}) {
    const std::string one = FileBytes(folder_ / (std::string("1") + extension));
    // Two empty outputs would also be equal, so each must be shown to hold something first.
    EXPECT_FALSE(one.empty()) << extension;
    EXPECT_EQ(one, FileBytes(folder_ / (std::string("2") + extension))) << extension;
  }
}

// The text rows follow the character height of each mode: 480 lines over 30 rows are 16 pixels
// each, 200 lines over 25 rows are 8.
struct ScreenCase {
  const char* adapter;
  std::string videoDat;
  int width;
  int height;
  std::size_t rows;
};

TEST_F(HeadlessRun, ScreenshotAndTextOfTheMainScreen) {
  const std::vector<ScreenCase> cases = {
      {"vga", kVgaVideoDat, 640, 480, 30},
      {"cga", kCgaVideoDat, 640, 200, 25},
  };
  for (const ScreenCase& c : cases) {
    // The file has to fit the adapter named on the command line, so it changes with the case.
    WriteVideoDat(c.videoDat);
    const Outcome outcome = Run({"--adapter", c.adapter, "--frames", "5", "--screenshot",
                                 "main.png", "--text", "main.txt"});
    EXPECT_EQ(outcome.status, 0) << c.adapter;
    EXPECT_EQ(outcome.err, "frame limit\n") << c.adapter;
    const testing_support::Picture picture = testing_support::ReadPng(folder_ / "main.png");
    EXPECT_EQ(picture.width, c.width) << c.adapter;
    EXPECT_EQ(picture.height, c.height) << c.adapter;
    const std::string text = FileBytes(folder_ / "main.txt");
    EXPECT_EQ(Split(text, '\n').size(), c.rows) << c.adapter;
    EXPECT_NE(text.find("Separation"), std::string::npos) << c.adapter << "\n" << text;
  }
}

TEST_F(HeadlessRun, FirstRunWritesVideoDatIntoTheWorkdir) {
  // Enter takes the adapter found, Enter accepts the calibration's starting aspect.
  const Outcome outcome = Run({"--keys", "{enter}{enter}E"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "ended\n");
  // No video.dat was written before this run, so the file found here is the program's own. It must
  // match byte for byte the text that the other tests supply as a finished file.
  EXPECT_EQ(FileBytes(folder_ / "work" / "video.dat"), kVgaVideoDat);
  // The program's current folder is the test folder, so a path that ignored --workdir would leave
  // the file here.
  EXPECT_FALSE(fs::exists(folder_ / "video.dat"));
}

TEST_F(HeadlessRun, UnwritableOutputExits1NamingItAndWritesTheOthers) {
  WriteVideoDat(kVgaVideoDat);
  const Outcome outcome =
      Run({"--keys", "E", "--screenshot", "missing/shot.png", "--text", "screen.txt"});
  // The folder "missing" is never made, so the screenshot cannot be opened. The stop reason still
  // comes first on standard error and the error follows it, hence a check of the beginning and a
  // search instead of one whole comparison.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.err.starts_with("ended\n")) << outcome.err;
  EXPECT_NE(outcome.err.find("missing/shot.png"), std::string::npos) << outcome.err;
  // The text output comes after the failing one on the command line, and its content shows that
  // the failure did not keep it from being written.
  EXPECT_NE(FileBytes(folder_ / "screen.txt").find("Separation"), std::string::npos);
}

TEST_F(HeadlessRun, AdapterWithoutGraphicsEndsInTheFatalReport) {
  // No graphics mode: the probe falls back to Hercules and its dialog; "N" there ends.
  const Outcome outcome = Run({"--adapter", "none", "--keys", "n{enter}", "--text", "t.txt"});
  // Ending from the dialog counts as an ordinary end, with status 0 and "ended". Only the screen
  // text tells that the run never got to the animation.
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "ended\n");
  EXPECT_NE(FileBytes(folder_ / "t.txt").find("QBHERC"), std::string::npos);
}

}  // namespace
