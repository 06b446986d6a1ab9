// Runs the built ondrevi2-headless as a user would.
#include "support/headless_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::CliOutcome;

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
      {{"--record", ""}, "--record needs a non-empty value"},
      {{"--scale", "0", "--record", "r.gif"}, "--scale: \"0\" is not a whole number from 1 to 8"},
      {{"--scale", "9", "--screenshot", "s.png"}, "--scale: \"9\""},
      {{"--scale", "2x", "--record", "r.gif"}, "--scale: \"2x\""},
      {{"--scale", "2", "--text", "t.txt"}, "--scale needs --screenshot or --record"},
      {{"--help=yes"}, "--help takes no value"},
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
                                                    {"--keys", "E", "--help"},
                                                    {"--help", "--frames", "x"}}) {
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

TEST_F(HeadlessCli, TraceThatCannotBeWrittenExits1NamingTheFile) {
  const Outcome outcome = Run({"--workdir", "work", "--trace", "missing/trace.csv", "--keys", "E"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("missing/trace.csv"), std::string::npos) << outcome.err;
  EXPECT_TRUE(fs::is_empty(folder_ / "work"));
}

}  // namespace
