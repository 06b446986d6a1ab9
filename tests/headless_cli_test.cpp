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

// Adds nothing to the base, which supplies Run() and folder_. It exists because TEST_F takes the
// suite's name from the class. The tests rely on folder_ already holding an empty folder work:
// fs::is_empty throws on a path that does not exist.
class HeadlessCli : public testing_support::HeadlessCliTest {};

// One bad command line. The arguments must not be empty, since the test reads front() to tell
// which option is on trial.
struct UsageCase {
  std::vector<std::string> arguments;
  const char* named;  // what the message must name
};

// Each command line also asks for a trace, so a run that got under way before the error was found
// would leave something to see.
TEST_F(HeadlessCli, UsageErrorsExitWith2AndNameTheProblemBeforeAnythingRuns) {
  const std::vector<UsageCase> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-k", "E"}, "unknown option -k"},
      {{"--keys", "E", "leftover"}, "\"leftover\""},
      {{"--keys", "a{foo}b"}, "{foo}"},
      {{"--keys", "}"}, "lone \"}\""},
      {{"--keys", "{enter"}, "unterminated \"{\""},
      {{"--keys", "ab{idle -1}"}, "--keys: bad idle count in \"{idle -1}\" at byte 3"},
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
    // The case that tries --workdir itself goes without the common one, so that its command line
    // holds a single --workdir, the one under test.
    if (c.arguments.front() != "--workdir")
      arguments = {"--workdir", "work", "--trace", "trace.csv"};
    // The case's arguments must come last. For {"--keys"} the line ends in "--trace trace.csv
    // --keys", so the option really has no value; with more words behind it, the next one could be
    // taken for the value.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = Run(arguments);
    const std::string what = c.arguments.front();
    EXPECT_EQ(outcome.status, 2) << what;
    // A substring is enough here: a case pins down the part of the message that names the problem
    // and leaves the wording around it free.
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << what << "\nstderr: " << outcome.err;
    EXPECT_EQ(outcome.out, "") << what;
    // Nothing ran: no trace, no video.dat.
    EXPECT_FALSE(fs::exists(folder_ / "trace.csv")) << what;
    EXPECT_TRUE(fs::is_empty(folder_ / "work")) << what;
  }
}

// Help wins over the other arguments: over keys given before it, over a bad --frames value after
// it and over an earlier --version.
TEST_F(HeadlessCli, HelpPrintsUsageAndExits0) {
  // The first element spells out its type because the list's element type is deduced from it; the
  // bare braces after it cannot be deduced and are converted to that type.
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

// The second command line has the bad value "x" before --version and still must exit with 0, so a
// bad value may not end the run before the rest of the line has been looked at.
TEST_F(HeadlessCli, VersionPrintsTheProjectsVersionAndExits0) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, {"--frames", "x", "--version"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0) << arguments.size();
    // The version macro has to be a string literal, since it is joined to its neighbours at
    // compile time. Comparing the whole output also rules out extra lines.
    EXPECT_EQ(outcome.out, "ondrevi2-headless " ONDREVI2_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
  }
}

// These two outputs are tried before the run starts, unlike the text screen, whose missing folder
// is reported after "frame limit" in the link cases below. The folder "missing" does not exist, so
// opening the file fails, and the empty work folder shows that the keys were not played.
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
  // The temporary stream closes at the end of the statement, so the earlier bytes are on disk
  // before the program starts.
  for (const std::string& name : outputs) std::ofstream(folder_ / name) << "earlier " << name;
  // Going over the limit raises SIGXFSZ, which would kill the program. The trap ignores it, and an
  // ignored signal stays ignored in the programs the shell starts, so the write fails with "File
  // too large" instead. The limit also covers err.txt, where the expected messages are short
  // enough to fit.
  const Outcome outcome =
      Run({"--workdir", "work", "--keys", "{enter}{enter}", "--frames", "50", "--trace",
           "trace.csv", "--screenshot", "shot.png", "--text", "screen.txt"},
          "ulimit -f 1 && trap '' XFSZ &&");
  EXPECT_EQ(outcome.status, 1);
  // The run gets to its frame limit even though the trace cannot be written in full; the failures
  // are reported after that line, in the order of outputs.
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
  // A directory iterator gives entries in no set order, so they are sorted before the comparison.
  // A temporary left behind would show up as an extra name.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "out.txt", "screen.txt", "shot.png",
                                            "trace.csv", "work"}));
}

// On Linux, writes to /dev/full fail with "No space left on device". Three outputs may share it
// because the refusal of outputs naming one file does not extend to devices, as the /dev/null case
// below shows too.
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

// What a case leaves in the test folder (but for the run's out.txt and err.txt and the folder
// work), one line per entry in name order: "NAME -> TARGET" for a link, "NAME/" for a folder,
// "NAME: WHAT" for a file, WHAT saying which output it holds or else its bytes.
std::vector<std::string> Left(const fs::path& folder) {
  std::vector<std::string> left;
  // The loop keeps the iterator itself because disable_recursion_pending() is a member of it. By
  // default it does not descend through links to folders.
  for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::end(entry); ++entry) {
    // The name is worked out from the text of the path alone. Resolving the path instead would
    // turn a link's name into that of its target.
    const std::string name = entry->path().lexically_relative(folder).string();
    // The comparison is with the path relative to the folder, so just the top-level entries are
    // skipped; a sub/out.txt would still be listed.
    if (name == "out.txt" || name == "err.txt" || name == "work") {
      entry.disable_recursion_pending();
      continue;
    }
    // Links must be tested first: is_directory() follows them, so a link to a folder would
    // otherwise be listed as a folder.
    if (entry->is_symlink()) {
      left.push_back(name + " -> " + fs::read_symlink(entry->path()).string());
    } else if (entry->is_directory()) {
      left.push_back(name + "/");
    } else {
      const std::string bytes = FileBytes(entry->path());
      // Bytes that match none of the checks below are shown as they are, line end included, as in
      // "run.txt: earlier\n".
      std::string what = bytes;
      if (bytes.starts_with("\x89PNG")) what = "PNG";
      if (bytes.starts_with("GIF89a")) what = "GIF";
      if (bytes.starts_with("frame,stepCount,")) what = "trace";
      if (bytes.starts_with("{\n  \"format\": 2,")) what = "report";
      // The screen text has no opening mark to go by, so its shape decides: exactly 30 line ends
      // and over 2400 bytes, which is more than 80 bytes a line on average.
      if (std::count(bytes.begin(), bytes.end(), '\n') == 30 && bytes.size() > 2400) {
        what = "screen text";
      }
      left.push_back(name + ": " + what);
    }
  }
  std::sort(left.begin(), left.end());
  return left;
}

// One run with its outputs. The err text is compared whole, and left must be in the sorted order
// that Left() returns, so "results/" comes before "results/run.txt: screen text".
struct OutputFileCase {
  const char* name;
  std::string setUp;  // shell commands, each ending in "&&"
  std::vector<std::string> outputs;
  int status;
  std::string err;
  std::vector<std::string> left;
};

// Ends the messages that refuse a command line with status 2. Failed writes, with status 1, do not
// carry it.
const std::string kTry = "Try 'ondrevi2-headless --help'.\n";

// Two outputs that name one file are refused before the run, however they name it; a link is
// followed, also to a file not made yet, which is then made where the link points.
TEST_F(HeadlessCli, OutputsNamingOneFileAreRefusedAndLinksLeadToTheirTargets) {
  // The refusals name the two options in a fixed order, not that of the command line: "--record
  // X.gif --screenshot X.gif" is reported with --screenshot first. In the hard link case neither
  // name is a symbolic link to the other, so comparing resolved paths would not reveal the shared
  // file.
  const std::vector<OutputFileCase> cases = {
      {"one name twice",
       "",
       {"--text", "out", "--trace", "out"},
       2,
       "ondrevi2-headless: --text \"out\" and --trace \"out\" are the same file\n" + kTry,
       {}},
      {"picture and recording",
       "",
       {"--record", "X.gif", "--screenshot", "X.gif"},
       2,
       "ondrevi2-headless: --screenshot \"X.gif\" and --record \"X.gif\" are the same file\n" +
           kTry,
       {}},
      {"with ./",
       "",
       {"--text", "run.txt", "--screenshot", "./run.txt"},
       2,
       "ondrevi2-headless: --screenshot \"./run.txt\" and --text \"run.txt\" are the same "
       "file\n" +
           kTry,
       {}},
      {"through ..",
       "mkdir sub && echo earlier >run.txt &&",
       {"--trace", "run.txt", "--text", "sub/../run.txt"},
       2,
       "ondrevi2-headless: --text \"sub/../run.txt\" and --trace \"run.txt\" are the same "
       "file\n" +
           kTry,
       {"run.txt: earlier\n", "sub/"}},
      {"report and trace",
       "",
       {"--trace", "run.csv", "--report", "./run.csv"},
       2,
       "ondrevi2-headless: --trace \"run.csv\" and --report \"./run.csv\" are the same file\n" +
           kTry,
       {}},
      {"hard link",
       "echo earlier >a.txt && ln a.txt b.txt &&",
       {"--text", "a.txt", "--trace", "b.txt"},
       2,
       "ondrevi2-headless: --text \"a.txt\" and --trace \"b.txt\" are the same file\n" + kTry,
       {"a.txt: earlier\n", "b.txt: earlier\n"}},
      {"link to a file not made yet",
       "ln -s run.txt link.txt &&",
       {"--text", "link.txt", "--trace", "run.txt"},
       2,
       "ondrevi2-headless: --text \"link.txt\" and --trace \"run.txt\" are the same file\n" + kTry,
       {"link.txt -> run.txt"}},
      {"link to a file",
       "echo earlier >shot.png && ln -s shot.png link.txt &&",
       {"--screenshot", "shot.png", "--text", "link.txt"},
       2,
       "ondrevi2-headless: --screenshot \"shot.png\" and --text \"link.txt\" are the same "
       "file\n" +
           kTry,
       {"link.txt -> shot.png", "shot.png: earlier\n"}},
      {"a device for two",
       "",
       {"--text", "/dev/null", "--trace", "/dev/null"},
       0,
       "frame limit\n",
       {}},
      {"text through a link",
       "mkdir results && ln -s results/run.txt latest.txt &&",
       {"--text", "latest.txt"},
       0,
       "frame limit\n",
       {"latest.txt -> results/run.txt", "results/", "results/run.txt: screen text"}},
      {"trace through a link",
       "mkdir results && ln -s results/run.csv latest.csv &&",
       {"--trace", "latest.csv"},
       0,
       "frame limit\n",
       {"latest.csv -> results/run.csv", "results/", "results/run.csv: trace"}},
      {"report through a link",
       "mkdir results && ln -s results/run.json latest.json &&",
       {"--report", "latest.json"},
       0,
       "frame limit\n",
       {"latest.json -> results/run.json", "results/", "results/run.json: report"}},
      {"picture through a link",
       "mkdir results && ln -s results/run.png latest.png &&",
       {"--screenshot", "latest.png"},
       0,
       "frame limit\n",
       {"latest.png -> results/run.png", "results/", "results/run.png: PNG"}},
      {"recording through a link",
       "mkdir results && ln -s results/run.gif latest.gif &&",
       {"--record", "latest.gif"},
       0,
       "frame limit\n",
       {"latest.gif -> results/run.gif", "results/", "results/run.gif: GIF"}},
      {"a chain of links",
       "mkdir results && ln -s results/run.csv a.csv && ln -s a.csv b.csv &&",
       {"--trace", "b.csv"},
       0,
       "frame limit\n",
       {"a.csv -> results/run.csv", "b.csv -> a.csv", "results/", "results/run.csv: trace"}},
      {"a link in a folder, relative to it",
       "mkdir sub && ln -s run.png sub/latest.png &&",
       {"--screenshot", "sub/latest.png"},
       0,
       "frame limit\n",
       {"sub/", "sub/latest.png -> run.png", "sub/run.png: PNG"}},
      {"a link into a missing folder",
       "ln -s results/run.txt latest.txt &&",
       {"--text", "latest.txt"},
       1,
       "frame limit\nondrevi2-headless: cannot write latest.txt (a link to results/run.txt): No "
       "such file or directory\n",
       {"latest.txt -> results/run.txt"}},
      {"a trace into a missing folder, before the run",
       "ln -s results/run.csv latest.csv &&",
       {"--trace", "latest.csv"},
       1,
       "ondrevi2-headless: cannot write latest.csv (a link to results/run.csv): No such file or "
       "directory\n",
       {"latest.csv -> results/run.csv"}},
  };
  // Written once, outside the loop, because the clearing below spares the folder work.
  std::ofstream(folder_ / "work" / "video.dat") << " 3             2.7 \r\n";
  for (const OutputFileCase& c : cases) {
    // Cases reuse names such as latest.txt, and a plain ln -s fails if the name exists, so
    // leftovers have to go before the next set-up. remove_all deletes a link itself, not what it
    // points to.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename() != "work") fs::remove_all(entry.path());
    }
    std::vector<std::string> arguments = {"--workdir", "work", "--frames", "3"};
    arguments.insert(arguments.end(), c.outputs.begin(), c.outputs.end());
    // The set-up runs in the shell ahead of the program. Since its commands are chained with "&&",
    // a failing one keeps the program from starting, and the checks below then fail.
    const Outcome outcome = Run(arguments, c.setUp);
    EXPECT_EQ(outcome.status, c.status) << c.name;
    EXPECT_EQ(outcome.err, c.err) << c.name;
    EXPECT_EQ(Left(folder_), c.left) << c.name;
  }
}

}  // namespace
