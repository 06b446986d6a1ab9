// The option table of ondrevi2-headless and what is made from it: the --help list, the manual
// page as `man` shows it, the options documented in docs/headless.md, and the exact usage
// messages.
#include "frontends/headless/headless_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "frontends/headless/option_texts.h"
#include "support/headless_cli.h"
#include "support/option_docs.h"

namespace {

using frontends::OptionRow;

// Does nothing, because the tests on the fixture compare text only. It gives the ordinary rows a
// handler that is not null, unlike the --help row.
void Applied(frontends::HeadlessOptions&, const std::string&) {}

// A name short enough for its text's column, one that is not, an alias, a flag, a backslash
// and an option named inside a text.
constexpr std::array kFixture = {
    OptionRow{"--go", "", "N", "first line\nsecond line", Applied},
    OptionRow{"--a-long-name", "", "VALUE|OTHER", "see --go, twice", Applied},
    OptionRow{"--quiet", "-q", "", "say nothing", Applied},
    OptionRow{"--help", "-h", "", ".starts like a request, has a \\", nullptr},
};

TEST(HelpOptionList, PutsEachTextInItsColumnOrBelowALongName) {
  // Texts start after 22 characters. "  --go N" takes 8, so 14 spaces follow, and the second line
  // of its text is indented by the full 22. "  --a-long-name VALUE|OTHER" takes 27, past the
  // column, so its text moves to the next line.
  EXPECT_EQ(frontends::HelpOptionList(kFixture),
            "  --go N              first line\n"
            "                      second line\n"
            "  --a-long-name VALUE|OTHER\n"
            "                      see --go, twice\n"
            "  -q, --quiet         say nothing\n"
            "  -h, --help          .starts like a request, has a \\\n");
}

TEST(FillManualPage, FillsTheMarkedLinesFromTheRows) {
  // The marked lines stand between ordinary ones, so the comparison also shows that the rest of
  // the template comes through unchanged and in place.
  const std::string page = std::string(".TH X 1\n.SH SYNOPSIS\n") +
                           std::string(frontends::kSynopsisLine) + "\n.SH OPTIONS\n" +
                           std::string(frontends::kOptionsLine) + "\n.SH END\n";
  // In the synopsis, options stand in brackets without their aliases, and --help gets a usage line
  // of its own. In the texts, a line break becomes a space, and an option's name turns bold
  // without the comma after it. roff would take a leading dot for a request and a backslash for an
  // escape, hence the \& and \e.
  EXPECT_EQ(frontends::FillManualPage(page, "my-prog", kFixture),
            ".TH X 1\n"
            ".SH SYNOPSIS\n"
            ".B my\\-prog\n"
            ".RB [ \\-\\-go\n.IR N ]\n"
            ".RB [ \\-\\-a\\-long\\-name\n.IR VALUE|OTHER ]\n"
            ".RB [ \\-\\-quiet ]\n"
            ".br\n.B my\\-prog\n.BR \\-\\-help\n"
            ".SH OPTIONS\n"
            ".TP\n\\fB\\-\\-go\\fR \\fIN\\fR\nfirst line second line\n"
            ".TP\n\\fB\\-\\-a\\-long\\-name\\fR \\fIVALUE|OTHER\\fR\n"
            "see \\fB\\-\\-go\\fR, twice\n"
            ".TP\n\\fB\\-q\\fR, \\fB\\-\\-quiet\\fR\nsay nothing\n"
            ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n\\&.starts like a request, has a \\e\n"
            ".SH END\n");
}

TEST(FillManualPage, RefusesATemplateWithoutTheMarkedLines) {
  // Each template below holds just one of the two marked lines, so each missing line has to raise
  // the error by itself.
  const std::string synopsis = std::string(frontends::kSynopsisLine) + "\n";
  const std::string options = std::string(frontends::kOptionsLine) + "\n";
  EXPECT_THROW(frontends::FillManualPage(".TH X 1\n" + options, "p", kFixture),
               frontends::ManualTemplateError);
  EXPECT_THROW(frontends::FillManualPage(".TH X 1\n" + synopsis, "p", kFixture),
               frontends::ManualTemplateError);
}

class HeadlessManual : public testing_support::ScratchFolderTest {};

// The installed page as man shows it, wide enough that no text wraps.
TEST_F(HeadlessManual, ManShowsEveryOptionOfTheTableWithItsHelp) {
  // An empty result means nothing is lacking; otherwise the failure prints what was returned. The
  // scratch folder holds man.txt.
  EXPECT_EQ(testing_support::ManualLacks(ONDREVI2_HEADLESS_MANUAL, folder_ / "man.txt",
                                         "ondrevi2-headless",
                                         frontends::OptionTextsOf(frontends::HeadlessOptionRows())),
            "");
}

// Each row of the options table in docs/headless.md ("| `--name ARG` | ..."), by name.
TEST(HeadlessDocs, DocumentsExactlyTheOptionsOfTheTable) {
  // Equality fails both ways: for an option in the table but not in the document, and for one
  // documented but not in the table.
  EXPECT_EQ(
      testing_support::DocumentedOptions(ONDREVI2_DOCS "/headless.md"),
      testing_support::OptionNames(frontends::OptionTextsOf(frontends::HeadlessOptionRows())));
}

class HeadlessUsageMessages : public testing_support::HeadlessCliTest {};

// The whole message, as users and their scripts read it.
TEST_F(HeadlessUsageMessages, AreExactlyTheseAndExit2) {
  struct Case {
    std::vector<std::string> arguments;
    // Only the part that differs; the program's name before it and the hint after it are added in
    // the comparison.
    const char* message;
  };
  // Both spellings, "--keys=E" and "--keys E", count as the same option when repeated. An empty
  // value and a missing one have different messages. Bytes are counted from 1, so the brace
  // opening "{entr}" is at byte 1.
  const std::vector<Case> cases = {
      {{"--keys=E", "--keys", "E"}, "option --keys given more than once"},
      {{"--frames", "5", "--frames=6"}, "option --frames given more than once"},
      {{"--frames="}, "option --frames needs a non-empty value"},
      {{"--frames", "x"}, "--frames: \"x\" is not a positive whole number"},
      {{"--adapter", "mda"},
       "--adapter: unknown adapter \"mda\" (vga, ega, cga, hercules or none)"},
      {{"--keys", "{entr}"}, "--keys: unknown key name \"{entr}\" at byte 1"},
      {{"--workdir=missing"}, "--workdir: \"missing\" is not a folder"},
      {{"--scale=2"}, "--scale needs --screenshot or --record"},
      {{"--text"}, "option --text needs a value"},
      {{"--version=1"}, "--version takes no value"},
      {{"-h=1"}, "unknown option -h=1"},
      {{"--"}, "unknown option --"},
      {{"work"}, "unexpected argument \"work\""},
  };
  for (const Case& c : cases) {
    const testing_support::CliOutcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.message;
    // Compares all of standard error, so an extra warning fails the case too.
    EXPECT_EQ(outcome.err, std::string("ondrevi2-headless: ") + c.message +
                               "\nTry 'ondrevi2-headless --help'.\n");
    EXPECT_EQ(outcome.out, "");
  }
}

}  // namespace
