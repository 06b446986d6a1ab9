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

}  // namespace
