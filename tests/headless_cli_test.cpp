// Runs the built ondrevi2-headless as a user would.
#include "support/headless_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::CliOutcome;
using testing_support::FileBytes;

class HeadlessCli : public testing_support::HeadlessCliTest {};

struct UsageCase {
  std::vector<std::string> arguments;
  const char* named;  // what the message must name
};

TEST_F(HeadlessCli, UsageErrorsExitWith2AndNameTheProblemBeforeAnythingRuns) {
  const std::vector<UsageCase> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-k", "E"}, "unknown option -k"},
      {{"--keys", "E", "leftover"}, "\"leftover\""},
      {{"--keys", "a{foo}b"}, "{foo}"},
      {{"--keys", "}"}, "lone \"}\""},
      {{"--keys", "{enter"}, "unterminated \"{\""},
      {{"--keys", "{idle x}"}, "{idle x}"},
      {{"--keys"}, "--keys needs a value"},
      {{"--keys", "a", "--keys", "b"}, "--keys given more than once"},
      {{"--frames", "0"}, "--frames: \"0\""},
      {{"--frames", "-3"}, "--frames: \"-3\""},
      {{"--frames", "12x"}, "--frames: \"12x\""},
      {{"--frames", "99999999999999999999"}, "too large"},
      {{"--adapter", "mda"}, "\"mda\""},
      {{"--adapter=VGA"}, "\"VGA\""},
      {{"--workdir", "no-such-folder"}, "\"no-such-folder\" is not a folder"},
      {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
      {{"--keys", ""}, "--keys needs a non-empty value"},
      {{"--record", ""}, "--record needs a non-empty value"},
      {{"--scale", "0", "--record", "r.gif"}, "--scale: \"0\" is not a whole number from 1 to 8"},
      {{"--scale", "9", "--screenshot", "s.png"}, "--scale: \"9\""},
      {{"--scale", "2x", "--record", "r.gif"}, "--scale: \"2x\""},
      {{"--scale", "2", "--text", "t.txt"}, "--scale needs --screenshot or --record"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--version=1"}, "--version takes no value"},
      {{"-v"}, "unknown option -v"},
  };
  for (const UsageCase& c : cases) {
    std::vector<std::string> arguments = {"--trace", "trace.csv"};
    if (c.arguments.front() != "--workdir")
      arguments = {"--workdir", "work", "--trace", "trace.csv"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = Run(arguments);
    const std::string what = c.arguments.front();
    EXPECT_EQ(outcome.status, 2) << what;
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << what << "\nstderr: " << outcome.err;
    EXPECT_EQ(outcome.out, "") << what;
    // Nothing ran: no trace, no video.dat.
    EXPECT_FALSE(fs::exists(folder_ / "trace.csv")) << what;
    EXPECT_TRUE(fs::is_empty(folder_ / "work")) << what;
  }
}

TEST_F(HeadlessCli, HelpPrintsUsageAndExits0) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"-h"},
                                                    {"--keys", "E", "--help"},
                                                    {"--help", "--frames", "x"},
                                                    {"--version", "-h"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0) << arguments.size();
    EXPECT_TRUE(outcome.out.starts_with("Usage: ondrevi2-headless")) << outcome.out;
    for (const char* option : {"--adapter", "--keys", "--frames", "--screenshot", "--record",
                               "--scale", "--text", "--trace", "--workdir", "{idle N}"}) {
      EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(HeadlessCli, VersionPrintsTheProjectsVersionAndExits0) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, {"--frames", "x", "--version"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0) << arguments.size();
    EXPECT_EQ(outcome.out, "ondrevi2-headless " ONDREVI2_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(HeadlessCli, TraceOrReportThatCannotBeWrittenExits1NamingTheFileBeforeTheRun) {
  for (const std::string option : {"--trace", "--report"}) {
    const Outcome outcome = Run({"--workdir", "work", option, "missing/out", "--keys", "E"});
    EXPECT_EQ(outcome.status, 1) << option;
    EXPECT_NE(outcome.err.find("missing/out"), std::string::npos) << outcome.err;
    EXPECT_TRUE(fs::is_empty(folder_ / "work")) << option;
  }
}

// Under a file-size limit every output fails part way; each name keeps the earlier complete file,
// the message names the file with the system's reason once, and no temporary is left.
TEST_F(HeadlessCli, FailedOutputsKeepTheEarlierFiles) {
  const std::vector<std::string> outputs = {"trace.csv", "shot.png", "screen.txt"};
  for (const std::string& name : outputs) std::ofstream(folder_ / name) << "earlier " << name;
  const Outcome outcome =
      Run({"--workdir", "work", "--keys", "{enter}{enter}", "--frames", "50", "--trace",
           "trace.csv", "--screenshot", "shot.png", "--text", "screen.txt"},
          "ulimit -f 1 && trap '' XFSZ &&");
  EXPECT_EQ(outcome.status, 1);
  std::string expected = "frame limit\n";
  for (const std::string& name : outputs) {
    expected += "ondrevi2-headless: cannot write " + name + ": File too large\n";
    EXPECT_EQ(FileBytes(folder_ / name), "earlier " + name);
  }
  EXPECT_EQ(outcome.err, expected);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "out.txt", "screen.txt", "shot.png",
                                            "trace.csv", "work"}));
}

TEST_F(HeadlessCli, OutputsToAFullDeviceSayWhyOnce) {
  const Outcome outcome =
      Run({"--workdir", "work", "--keys", "{enter}{enter}", "--frames", "3", "--trace", "/dev/full",
           "--screenshot", "/dev/full", "--text", "/dev/full"});
  EXPECT_EQ(outcome.status, 1);
  std::string expected = "frame limit\n";
  for (int i = 0; i < 3; ++i) {
    expected += "ondrevi2-headless: cannot write /dev/full: No space left on device\n";
  }
  EXPECT_EQ(outcome.err, expected);
}

}  // namespace
