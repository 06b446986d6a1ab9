// Runs shared as links: the link's text, what it refuses, video.dat as a run starts from it,
// and the tape and the replay, which must give a run that plays back to the same screens.
#include "frontends/common/shared_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/key_script.h"
#include "frontends/common/key_script_player.h"
#include "frontends/common/key_table.h"
#include "frontends/common/run_replay.h"
#include "frontends/common/run_start.h"
#include "frontends/common/run_tape.h"
#include "frontends/headless/headless_backend.h"
#include "platform/adapters.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "program/run.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

using frontends::ParseRunLink;
using frontends::RunLink;
using frontends::RunLinkError;
using frontends::SharedRun;
using platform::Adapter;

// An empty aspect stands for a run that starts with the first-run questions, written as "ask" in a
// link.
SharedRun MakeRun(Adapter adapter, std::optional<std::string> aspect, std::string keys) {
  return SharedRun{adapter, std::move(aspect), std::move(keys)};
}

// The message ParseRunLink gives for `link`, or "" when it takes it.
std::string Refusal(std::string_view link) {
  // Only RunLinkError counts as a refusal; another exception escapes and fails the test that
  // called this.
  try {
    ParseRunLink(link);
  } catch (const RunLinkError& error) {
    return error.what();
  }
  return std::string();
}

// A link with a valid check over `text` (ADAPTER,ASPECT,KEYS), whatever that holds.
std::string Checked(const std::string& text) {
  // The check is the CRC-32 of the text, as zlib computes it.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : text) {
    crc ^= byte;
    // One step for each bit, lowest first: the bit shifted out decides whether the polynomial is
    // mixed in.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  // Eight hex digits and the closing zero.
  char check[9];
  std::snprintf(check, sizeof check, "%08x", static_cast<unsigned>(crc ^ 0xFFFFFFFFu));
  std::string encoded;
  // The bytes must be unsigned: a negative char would be widened and print more than two hex
  // digits, which the four-byte buffer would cut off.
  for (unsigned char c : text) {
    char escape[4];
    // Every byte is escaped, even those that need not be: "v" becomes %76. A text with stray
    // braces or blanks thus reaches the parser unchanged.
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    encoded += escape;
  }
  // The check covers the text before escaping, so the same run has the same check however its
  // characters are escaped.
  return "#run=" + encoded + "," + check;
}

TEST(SharedRunLink, IsReadableAfterDecodingAndEndsInItsCheck) {
  // Pins the exact text, as links already handed out must go on working: braces, blanks, "+" and
  // "&" are escaped, while commas and dots stay.
  EXPECT_EQ(RunLink(MakeRun(Adapter::Vga, "2.7", "{enter}5P")),
            "#run=vga,2.7,%7Benter%7D5P,b4c6145a");
  EXPECT_EQ(RunLink(MakeRun(Adapter::Cga, std::nullopt, "{idle 3}+&")),
            "#run=cga,ask,%7Bidle%203%7D%2B%26,c57e7520");
}

TEST(SharedRunLink, ComesBackAsTheRunItWasMadeOf) {
  // The keys hold commas, percent signs, doubled braces and UTF-8, each of which could be mistaken
  // for part of the link's own syntax.
  const std::vector<SharedRun> runs = {
      MakeRun(Adapter::Vga, "2.7", ""),
      MakeRun(Adapter::Ega, "1.9", "{idle 50}T"),
      MakeRun(Adapter::Hercules, "-3.25e-05", "{f1}{alt-x}{{}},,%20 %"),
      MakeRun(Adapter::None, std::nullopt, "{enter}x"),
      MakeRun(Adapter::Vga, std::nullopt, "\xE2\x96\x91\xC3\xA9{ctrl-c}"),
  };
  for (const SharedRun& run : runs) {
    const std::string link = RunLink(run);
    EXPECT_EQ(ParseRunLink(link), run) << link;
    // As a whole address, with blanks around it and the braces a browser leaves unescaped.
    EXPECT_EQ(ParseRunLink(" https://example.org/ondrevi2/index.html" + link + "\n"), run);
  }
  // The check is the one expected above for the escaped form of this run.
  EXPECT_EQ(ParseRunLink("#run=vga,2.7,{enter}5P,b4c6145a"),
            MakeRun(Adapter::Vga, "2.7", "{enter}5P"));
}

TEST(SharedRunLink, RefusesEveryLinkCutShortOrAltered) {
  const std::string link =
      RunLink(MakeRun(Adapter::Vga, "2.7", "{enter}{enter}{idle 120}5{idle 30}P"));
  // Tries each proper beginning of the link, from the empty one to the one lacking just its last
  // digit.
  for (std::size_t length = 0; length < link.size(); ++length) {
    EXPECT_NE(Refusal(link.substr(0, length)), "") << link.substr(0, length);
  }
  // Starts after the five characters of "#run=", so the marker stays whole and the damage is in
  // the run or its check.
  for (std::size_t at = 5; at < link.size(); ++at) {
    std::string altered = link;
    // An "x" becomes "y", so the altered link differs from the true one at every position.
    altered[at] = altered[at] == 'x' ? 'y' : 'x';
    EXPECT_NE(Refusal(altered), "") << altered;
  }
}

TEST(SharedRunLink, NamesWhatIsWrong) {
  const std::string megabyte = Checked("vga,2.7," + std::string(1 << 20, 'C'));
  struct Case {
    std::string link;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"https://example.org/", "not a link to a run: it holds no \"#run=\""},
      {"#run=vga,2.7,P", "the link is cut short or altered: it does not end in its check"},
      {"#run=vga,2.7,P,00000000", "the link is cut short or altered: its check does not match"},
      {"#run=vga,2.7,%7", "the link is cut short: it ends inside an escape"},
      {"#run=vga,2.7,%G7P,00000000", "bad escape \"%G7\" at character 9 of the run"},
      {Checked("vgx,2.7,P"), "unknown adapter \"vgx\" (vga, ega, cga, hercules or none)"},
      {Checked("vga,wide,P"), "bad aspect \"wide\": a number, or ask for the first-run questions"},
      {Checked("vga,2 7,P"), "bad aspect \"2 7\": a number, or ask for the first-run questions"},
      {Checked("none,2.7,P"), "the adapter none keeps no video.dat: its runs start with ask"},
      {Checked("vga,2.7"), "the run lacks its adapter, aspect or keys"},
      {Checked("vga,2.7,{entr}"), "keys: unknown key name \"{entr}\" at byte 1"},
      {Checked("vga,2.7,P}"), "keys: lone \"}\" at byte 2 (write \"}}\" for a brace)"},
      {Checked("vga,2.7," + std::string(frontends::kLongestSharedKeys + 1, 'C')),
       "the run is too long: 65537 bytes of keys, at most 65536"},
      {megabyte,
       "the link is too long: " + std::to_string(megabyte.size()) + " characters, at most 200704"},
      {Checked("vga,2.7,{idle 5184000}P"),
       "the run is too long to replay: more than 5184000 polls, what a day's run makes at 60 a "
       "second"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.link), c.message) << c.link.substr(0, 80);
  EXPECT_THROW(RunLink(MakeRun(Adapter::Vga, "2.7", std::string(70000, 'C'))), RunLinkError);
}

TEST(SharedRunLink, CountsTheReplaysPollsUpToOneBeyondTheLongest) {
  using frontends::KeyScriptEvent;
  constexpr std::uint64_t kLongest = frontends::kLongestReplayPolls;
  EXPECT_EQ(kLongest, 5'184'000u);
  struct Case {
    std::string script;
    std::uint64_t polls;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"P", 1},
      {"{idle 3}5{idle 0}P", 5},
      {"{idle 5183999}P", kLongest},
      {"{idle 5184000}P", kLongest + 1},
      {"{idle 18446744073709551615}", kLongest + 1},
      {"{idle 18446744073709551615}{idle 18446744073709551615}x", kLongest + 1},
      {"{idle 5184000}{idle 18446744073709551615}", kLongest + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frontends::ReplayPolls(frontends::ParseKeyScript(c.script)), c.polls) << c.script;
  }
  EXPECT_EQ(Refusal(Checked("vga,2.7,{idle 5183999}P")), "");
}

TEST(SharedRunLink, ReadsALinkOrAFileHoldingOne) {
  const std::filesystem::path folder = testing_support::MakeScratchFolder("run_file_");
  const SharedRun run = MakeRun(Adapter::Ega, "1.9", "{idle 7}P");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The line end after the link must be tolerated.
  std::ofstream(folder / "run.txt") << RunLink(run) << "\n";
  std::ofstream(folder / "bad.txt") << "#run=vga,2.7,P,00000000\n";
  EXPECT_EQ(frontends::ReadRunArgument((folder / "run.txt").string()), run);
  EXPECT_EQ(frontends::ReadRunArgument(RunLink(run)), run);
  EXPECT_THROW(frontends::ReadRunArgument((folder / "missing.txt").string()), RunLinkError);
  try {
    frontends::ReadRunArgument((folder / "bad.txt").string());
    // Reached only if the bad file was accepted. A refusal must carry the file's path before the
    // usual message.
    ADD_FAILURE();
  } catch (const RunLinkError& error) {
    EXPECT_EQ(std::string(error.what()),
              (folder / "bad.txt").string() +
                  ": the link is cut short or altered: its check does not match");
  }
  std::filesystem::remove_all(folder);
}

// Every key the window and the page can give, written and read back.
TEST(KeyScriptText, WritesEveryKeyOfTheFrontEndsSoThatItReadsBack) {
  std::vector<std::string> keys;
  // Counts up to Delete, so a named key declared after it would not be tried here.
  for (int named = 0; named <= static_cast<int>(frontends::NamedKey::Delete); ++named) {
    keys.push_back(frontends::NamedKeyText(static_cast<frontends::NamedKey>(named)));
  }
  // Zero is left out because a zero byte opens the two-byte keys, such as alt-x below.
  for (int code = 1; code < 256; ++code) keys.push_back(std::string(1, static_cast<char>(code)));
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    frontends::KeyPress alt;
    alt.letter = letter;
    alt.alt = true;
    keys.push_back(frontends::TranslateKeyPress(alt).key);
  }
  for (const std::string& key : keys) {
    const std::string written = frontends::KeyScriptText(key);
    // The last byte is printed because a two-byte key begins with zero, which would tell nothing
    // about which key failed.
    ASSERT_NE(written, "") << static_cast<int>(static_cast<unsigned char>(key.back()));
    EXPECT_EQ(frontends::ParseKeyScript(written),
              std::vector<frontends::KeyScriptEvent>{frontends::KeyScriptEvent::Key(key)})
        << written;
  }
  EXPECT_EQ(frontends::KeyScriptText(std::string(1, 13)), "{enter}");
  EXPECT_EQ(frontends::KeyScriptText(std::string(1, 3)), "{ctrl-c}");
  // The length is given because the string starts with a zero byte and would otherwise be taken as
  // empty.
  EXPECT_EQ(frontends::KeyScriptText(std::string("\0\x2d", 2)), "{alt-x}");
  EXPECT_EQ(frontends::KeyScriptText(std::string(1, '\xB0')), "\xE2\x96\x91");
}

class RunStartTest : public testing_support::ScratchFolderTest {
 protected:
  // Replaces any earlier video.dat, and closes it at once so that the next call reads the new
  // bytes.
  void Store(const std::string& bytes) { std::ofstream(folder_ / "video.dat") << bytes; }
  std::filesystem::path folder_;
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("run_start_"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
};

TEST_F(RunStartTest, TakesTheAdapterAndAspectTheProgramReads) {
  // With no video.dat in the folder yet, the adapter passed in is kept and the aspect stays empty.
  EXPECT_EQ(frontends::RunStartIn(folder_, Adapter::Ega), MakeRun(Adapter::Ega, std::nullopt, ""));
  struct Case {
    std::string videoDat;
    SharedRun start;
  };
  // The first number picks the adapter, 1 Cga, 2 Ega, 3 Vga and 4 Hercules, and wins over the Vga
  // passed in below. The aspect comes back as the text of a float, so 1.23456789012 gives
  // "1.2345679", and what follows it is ignored.
  const std::vector<Case> cases = {
      {" 3             2.7 \r\n", MakeRun(Adapter::Vga, "2.7", "")},
      {"3,2.7", MakeRun(Adapter::Vga, "2.7", "")},
      {" 1             2.3 \r\n", MakeRun(Adapter::Cga, "2.3", "")},
      {" 4            -3.1 \r\n", MakeRun(Adapter::Hercules, "-3.1", "")},
      {"2 1.23456789012 trailing", MakeRun(Adapter::Ega, "1.2345679", "")},
  };
  for (const Case& c : cases) {
    Store(c.videoDat);
    EXPECT_EQ(frontends::RunStartIn(folder_, Adapter::Vga), c.start) << c.videoDat;
  }
  // Refused are the adapter numbers 5 and 2.5, a file without a second number and one whose second
  // is no number.
  for (const char* refused : {" 5             2.7 \r\n", " 3 ", "2.5,1", "3,x"}) {
    Store(refused);
    EXPECT_THROW(frontends::RunStartIn(folder_, Adapter::Vga), RunLinkError) << refused;
  }
}

// Whatever aspect the file held, the video.dat made for a replay reads as the same float.
TEST_F(RunStartTest, GivesAReplayTheVeryAspectTheRunRead) {
  // Besides plain values these reach the ends of the float range, numbers too small or too long
  // for a float, and an exponent written with D.
  for (const char* aspect : {"2.7", "0.1", "-2.5", "3.4028234e38", "1e-45", "-1e-60", "0",
                             "2.70000005", "123456789", ".5D+1"}) {
    Store(std::string("3,") + aspect);
    const float read = platform::ReadNumbersFrom(std::string("3,") + aspect, 2)[1];
    const SharedRun start = frontends::RunStartIn(folder_, Adapter::Vga);
    const SharedRun shared = ParseRunLink(RunLink(start));
    // Overwrites the video.dat stored above, so the number read next has been through the link.
    frontends::PrepareRunFolder(shared, folder_);
    const float replayed =
        platform::ReadNumbersFrom(testing_support::FileBytes(folder_ / "video.dat"), 2)[1];
    // Compares the bits, because == would take -0 and 0 for the same number.
    EXPECT_EQ(std::memcmp(&read, &replayed, sizeof read), 0) << aspect << " -> " << *start.aspect;
  }
  frontends::PrepareRunFolder(MakeRun(Adapter::Vga, "2.7", ""), folder_);
  EXPECT_EQ(testing_support::FileBytes(folder_ / "video.dat"), " 3             2.7 \r\n");
  // The file left by the call before must go, or the run would not start with the first-run
  // questions.
  frontends::PrepareRunFolder(MakeRun(Adapter::Vga, std::nullopt, ""), folder_);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "video.dat"));
}

// A live front end for the tape and the replay: keys typed at given polls, waits that take
// one refresh interval of a fake clock a poll, every call noted.
class LiveBackend : public platform::Backend {
 public:
  std::vector<std::string> typed;  // typed[i]: the key the i-th poll finds ("" none)
  std::chrono::steady_clock::time_point now{};
  std::vector<bool> waits;  // what each poll was told
  int drops = 0;

  std::string PollKey(const platform::ScreenState&, bool waiting) override {
    waits.push_back(waiting);
    // A waiting poll takes 1000 / 60 = 16 ms in whole numbers, any other 1 ms.
    now += std::chrono::milliseconds(waiting ? 1000 / 60 : 1);
    // The wait was noted first, so this is the index of the present poll. Polls past the end of
    // typed find no key.
    const std::size_t poll = waits.size() - 1;
    return poll < typed.size() ? typed[poll] : std::string();
  }
  void DropTypedAhead() override { ++drops; }
  void Idle(std::int64_t) override {}
  void End() override {}
};

TEST(RunTape, NotesKeysAtTheirPollsAndAWaitByItsTime) {
  LiveBackend live;
  live.typed = {"", "", "5", "", "P", "", "", "x"};
  // The start's own keys must not show up in the result: the tape gives only those it noted.
  frontends::RunTape tape(live, MakeRun(Adapter::Vga, "2.7", "ignored"), false,
                          [&live] { return live.now; });
  const platform::ScreenState screen;
  const std::vector<bool> waiting = {false, false, false, false, false, true, true, true};
  for (std::size_t i = 0; i < waiting.size(); ++i) tape.PollKey(screen, waiting[i]);
  // The first five polls are counted one by one: two empty, "5", one empty, "P". The last three
  // wait 16 ms each, 48 ms in all, which is noted as three intervals although only two of them
  // were empty.
  EXPECT_EQ(tape.Run(), MakeRun(Adapter::Vga, "2.7", "{idle 2}5{idle 1}P{idle 3}x"));
  // A wait's poll that sleeps until its key counts the refresh intervals it slept: here a
  // second and the poll's own interval.
  LiveBackend page;
  page.typed = {"R"};
  // Each reading moves the clock on by a second afterwards. With the 16 ms of the poll, two
  // readings around it lie 1016 ms apart, about 61 intervals.
  frontends::RunTape sleeper(page, MakeRun(Adapter::Vga, "2.7", ""), false, [&page] {
    const auto now = page.now;
    page.now += std::chrono::seconds(1);
    return now;
  });
  sleeper.PollKey(screen, true);
  EXPECT_EQ(sleeper.Run().keys, "{idle 61}R");
  // A tape given a message in place of a start can still be made, but asking it for a link throws.
  frontends::RunTape unshareable(page, std::string("no start"));
  EXPECT_THROW(unshareable.Link(), RunLinkError);
}

// The polls after the last key are the run's too: a link made then replays to that screen.
TEST(RunTape, KeepsTheIdlePollsAfterTheLastKey) {
  LiveBackend live;
  live.typed = {"", "5", "", "", ""};
  frontends::RunTape tape(live, MakeRun(Adapter::Vga, "2.7", ""), false,
                          [&live] { return live.now; });
  const platform::ScreenState screen;
  tape.PollKey(screen, false);
  EXPECT_EQ(tape.Run().keys, "{idle 1}");
  tape.PollKey(screen, false);
  EXPECT_EQ(tape.Run().keys, "{idle 1}5");
  for (int poll = 0; poll < 3; ++poll) tape.PollKey(screen, false);
  EXPECT_EQ(tape.Run().keys, "{idle 1}5{idle 3}");
}

// A run taped beyond the longest replay would give a link that every front end refuses.
TEST(RunTape, RefusesToShareARunLongerThanTheLongestReplay) {
  LiveBackend page;
  page.typed = {"P", "P"};
  // A clock of its own that moves on by `step` at every look.
  std::chrono::steady_clock::time_point clock{};
  std::chrono::steady_clock::duration step{};
  frontends::RunTape tape(page, MakeRun(Adapter::Vga, "2.7", ""), false, [&clock, &step] {
    const auto now = clock;
    clock += step;
    return now;
  });
  const platform::ScreenState screen;
  tape.PollKey(screen, false);
  // A wait of a day less two polls' intervals: with its key, the longest replay.
  step = std::chrono::nanoseconds(1'000'000'000 / 60) * (frontends::kLongestReplayPolls - 2);
  tape.PollKey(screen, true);
  ASSERT_EQ(tape.Run().keys, "P{idle 5183998}P");
  EXPECT_EQ(ParseRunLink(tape.Link()), tape.Run());
  step = {};
  tape.PollKey(screen, false);
  try {
    tape.Link();
    ADD_FAILURE() << "a link one poll too long";
  } catch (const RunLinkError& error) {
    EXPECT_EQ(std::string(error.what()),
              "this run is too long to share: more than 5184000 polls, what a day's run makes "
              "at 60 a second");
  }
}

TEST(RunReplay, TypesTheScriptAtThePacesOfTheFrontEndThenHandsOver) {
  LiveBackend live;
  // One key for each of the five polls the script lasts. All are swallowed, so the sixth poll, the
  // first the user is heard at, finds none.
  live.typed = {"a", "b", "c", "d", "e"};  // typed by the user during the replay
  int played = 0;
  frontends::RunReplay replay(live, frontends::ParseKeyScript("{idle 2}P{idle 1}x"),
                              [&played] { ++played; });
  const platform::ScreenState screen;
  std::vector<std::string> got;
  const std::vector<bool> waiting = {false, false, false, true, true, true};
  for (bool w : waiting) got.push_back(replay.PollKey(screen, w));
  EXPECT_EQ(got, (std::vector<std::string>{"", "", "P", "", "x", ""}));
  // The replay's waits still take their time at the front end; then the user's keys count.
  EXPECT_EQ(live.waits, (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_EQ(live.drops, 1);
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(replay.Played());
}

// In the window a key during the replay offers to leave it, and Enter after the offer does: the
// poll after it is the user's. Without the offer (the page has its own control) keys only wait.
TEST(RunReplay, LeavesForTheUserAtEnterAfterAnOffer) {
  struct Case {
    std::string name;
    std::vector<std::string> typed;  // by the user, one a poll
    bool offering;
    std::vector<std::string> got;  // by the program
    int offers;
  };
  const std::vector<Case> cases = {
      {"Enter after a key", {"", "a", "", "\r", "b", "c"}, true, {"1", "2", "3", "4", "b", "c"}, 1},
      {"Enter first only offers", {"\r", "\r", "x"}, true, {"1", "2", "x", "", "", ""}, 1},
      {"every other key offers again", {"a", "b", "c"}, true, {"1", "2", "3", "4", "5", ""}, 3},
      {"no offer without its call", {"a", "\r", "\r"}, false, {"1", "2", "3", "4", "5", ""}, 0},
  };
  for (const Case& c : cases) {
    LiveBackend live;
    live.typed = c.typed;
    int played = 0;
    int offers = 0;
    std::function<void()> offer;
    if (c.offering) offer = [&offers] { ++offers; };
    frontends::RunReplay replay(
        live, frontends::ParseKeyScript("12345"), [&played] { ++played; }, offer);
    const platform::ScreenState screen;
    std::vector<std::string> got;
    for (int poll = 0; poll < 6; ++poll) got.push_back(replay.PollKey(screen, false));
    EXPECT_EQ(got, c.got) << c.name;
    EXPECT_EQ(offers, c.offers) << c.name;
    EXPECT_EQ(played, 1) << c.name;
    EXPECT_EQ(live.drops, 1) << c.name;
  }
}

// The whole program: a run taped on one backend, replayed from its link on another, shows the
// same screen at the same frame; the tape of the replay is the same link.
TEST(SharedRunReplay, ShowsTheSameScreenAsTheRunItWasMadeFrom) {
  const std::vector<std::string> scripts = {
      "{enter}{enter}{idle 40}5{idle 30}P",  // a first run, then a pause
      "{enter}++-{enter}{idle 10}N3{enter}{enter}{enter}{enter}.01{enter}{idle 25}T",
      "{idle 100}2222222{idle 50}x{enter}{enter}{enter}{enter}.02{enter}{idle 20}H",
  };
  for (const std::string& script : scripts) {
    const bool firstRun = script.starts_with("{enter}");
    const std::optional<std::string> videoDat =
        firstRun ? std::nullopt : std::optional<std::string>(" 3             2.7 \r\n");
    const testing_support::RunFolder runFolder(videoDat);
    const std::filesystem::path& folder = runFolder.Path();
    frontends::HeadlessBackend original(frontends::ParseKeyScript(script), false);
    frontends::RunTape tape(original, frontends::RunStartIn(folder, Adapter::Vga));
    program::RunOptions options;
    options.adapter = platform::Offers(Adapter::Vga);
    options.workFolder = folder;
    program::Run(tape, options);
    const platform::ScreenState made = platform::screen;
    const std::string link = tape.Link();

    const SharedRun shared = ParseRunLink(link);
    frontends::ReplayFolder replayFolder(shared);
    frontends::HeadlessBackend again(frontends::ParseKeyScript(shared.keys), false);
    frontends::RunTape retaped(again, shared, true);
    options.adapter = platform::Offers(shared.adapter);
    options.workFolder = replayFolder.Path();
    program::Run(retaped, options);
    EXPECT_EQ(platform::screen.pixels, made.pixels) << link;
    EXPECT_EQ(retaped.Link(), link);
  }
}

}  // namespace
