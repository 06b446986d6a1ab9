// ondrevi2-headless --run as a user types it: a shared run's link or file replays to the screen
// the run's keys give, from a video.dat of its own; damaged links are usage errors that say
// what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontends/common/shared_run.h"
#include "support/headless_cli.h"

namespace {

using testing_support::CliOutcome;
using testing_support::FileBytes;

// The aspect in this text, 2.7, is the one the first test puts in its link, so the run with
// --workdir and the replay with --run start from the same setting.
const std::string kVga = " 3             2.7 \r\n";

class HeadlessRunLinkTest : public testing_support::HeadlessCliTest {
 protected:
  // "ask" stands for a link that carries no aspect. Its keys then have to answer the first run's
  // questions, which is why the link built that way below begins with two {enter}.
  std::string Link(const std::string& aspect, const std::string& keys) {
    return frontends::RunLink(
        {platform::Adapter::Vga, aspect == "ask" ? std::nullopt : std::optional(aspect), keys});
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // following Run starts the program. Binary mode keeps the \r\n as written. A stream makes no
  // folders, so "work" has to exist already.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
};

TEST_F(HeadlessRunLinkTest, ReplaysToTheScreenOfTheRunsKeysFromItsOwnVideoDat) {
  Write("work/video.dat", kVga);
  // This is the reference: the same keys run the ordinary way, with the screen kept in keys.txt
  // for the replay to match.
  ASSERT_EQ(
      Run({"--workdir", "work", "--keys", "{idle 40}5{idle 30}P", "--text", "keys.txt"}).status, 0);
  // The folder it runs in holds another video.dat, which the run neither reads nor changes.
  Write("video.dat", " 1             9 \r\n");
  const CliOutcome replay =
      Run({"--run", Link("2.7", "{idle 40}5{idle 30}P"), "--text", "run.txt"});
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.err, "keys used up\n");
  EXPECT_EQ(FileBytes(folder_ / "run.txt"), FileBytes(folder_ / "keys.txt"));
  EXPECT_EQ(FileBytes(folder_ / "video.dat"), " 1             9 \r\n");

  // A file holding the link, and --keys typing on after it.
  Write("run-0001.txt", Link("ask", "{enter}{enter}{idle 20}P") + "\n");
  ASSERT_EQ(Run({"--run", "run-0001.txt", "--keys", "x{idle 9}P", "--text", "more.txt"}).status, 0);
  // The link made with "ask" meets the first run's questions, so the run compared with it must
  // meet them too. With video.dat still there, the two {enter} would reach the main screen as keys
  // instead.
  std::filesystem::remove(folder_ / "work/video.dat");
  ASSERT_EQ(Run({"--workdir", "work", "--keys", "{enter}{enter}{idle 20}Px{idle 9}P", "--text",
                 "both.txt"})
                .status,
            0);
  EXPECT_EQ(FileBytes(folder_ / "more.txt"), FileBytes(folder_ / "both.txt"));
  EXPECT_EQ(FileBytes(folder_ / "video.dat"), " 1             9 \r\n");
}

TEST_F(HeadlessRunLinkTest, RefusesADamagedLinkWithStatus2NamingWhatIsWrong) {
  const std::string good = Link("2.7", "{idle 40}5{idle 30}P");
  // The first 13 characters are "#run=vga,2.7,", everything before the keys. The 1048576 letters
  // after them pass the limit of 200704, and the message expected is the one about length.
  Write("megabyte.txt", Link("2.7", "").substr(0, 13) + std::string(1 << 20, 'C') + ",00000000");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Two cuts show the difference: dropping the last 3 characters shortens the check, while
  // stopping two characters into "%7D" leaves "%7", half an escape. Positions count from 1 after
  // "#run=": "vga,2.7," takes 8 characters, so %ZZ is at 9.
  const std::vector<Case> cases = {
      {{"--run", good.substr(0, good.size() - 3)},
       "--run: the link is cut short or altered: it does not end in its check"},
      {{"--run", good.substr(0, good.find("%7D") + 2)},
       "--run: the link is cut short: it ends inside an escape"},
      {{"--run", "#run=vga,2.7,%ZZ,00000000"},
       "--run: bad escape \"%ZZ\" at character 9 of the run"},
      {{"--run", frontends::RunLink({platform::Adapter::Vga, "2.7", "P"}).replace(5, 3, "mda")},
       "--run: the link is cut short or altered: its check does not match"},
      {{"--run", "megabyte.txt"},
       "--run: megabyte.txt: the link is too long: more than 200704 characters"},
      {{"--run", "nowhere.txt"},
       "--run: \"nowhere.txt\" is neither a link to a run nor a file that can be read"},
      {{"--run", good, "--workdir", "work"},
       "--run brings its own adapter and video.dat: --workdir cannot be given with it"},
      {{"--adapter", "ega", "--run", good},
       "--run brings its own adapter and video.dat: --adapter cannot be given with it"},
  };
  for (const Case& c : cases) {
    const CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.message;
    // The whole of standard error is compared, so a second message or a missing help hint fails
    // the case.
    EXPECT_EQ(outcome.err,
              "ondrevi2-headless: " + c.message + "\nTry 'ondrevi2-headless --help'.\n");
  }
}

// A link's replay may last as long as a day's run at 60 polls a second, one poll more is
// refused; a pause makes the headless run go through the idle polls at once.
TEST_F(HeadlessRunLinkTest, PlaysTheLongestReplayAndRefusesOnePollMore) {
  const std::string longest = Link("2.7", "P{idle 5183998}P");
  const std::string tooLong = "--run: the run is too long to replay: more than 5184000 polls, " +
                              std::string("what a day's run makes at 60 a second");
  struct Case {
    std::string name;
    std::string link;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"longest", longest, 0, "keys used up\n"},
      {"a whole page address", "https://example.org/ondrevi2/index.html" + longest, 0,
       "keys used up\n"},
      {"one poll more", Link("2.7", "P{idle 5183999}P"), 2, tooLong},
      {"one key more", Link("2.7", "P{idle 5183998}PP"), 2, tooLong},
      {"a thousand million million idle polls",
       "#run=vga,2.7,%7Bidle%201000000000000000%7DP,84f2ba91", 2, tooLong},
      {"idle counts that overflow together",
       Link("2.7", "{idle 18446744073709551615}{idle 18446744073709551615}P"), 2, tooLong},
  };
  for (const Case& c : cases) {
    const CliOutcome outcome = Run({"--run", c.link});
    EXPECT_EQ(outcome.status, c.status) << c.name;
    EXPECT_EQ(outcome.err,
              c.status == 0 ? c.err
                            : "ondrevi2-headless: " + c.err + "\nTry 'ondrevi2-headless --help'.\n")
        << c.name;
  }
}

// A replay needs a folder of its own; one that cannot be made is no usage error.
TEST_F(HeadlessRunLinkTest, SaysWhyItsFolderCannotBeMadeWithStatus1) {
  const CliOutcome outcome = Run({"--run", Link("2.7", "P")}, "export TMPDIR=/dev/null &&");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "ondrevi2-headless: cannot make a folder for the run's video.dat: Not a directory\n");
}

// A run file as editors and mail leave it: a CR LF or a tab after the link.
TEST_F(HeadlessRunLinkTest, ReadsARunFileWhateverBlankEndsIt) {
  const std::string link = Link("2.7", "{idle 40}5{idle 30}P");
  ASSERT_EQ(Run({"--run", link, "--text", "link.txt"}).status, 0);
  for (const char* end : {"\r\n", "\t", "\t\r\n", " \n\n"}) {
    Write("run.txt", link + end);
    const CliOutcome outcome = Run({"--run", "run.txt", "--text", "file.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(FileBytes(folder_ / "file.txt"), FileBytes(folder_ / "link.txt"));
  }
}

}  // namespace
