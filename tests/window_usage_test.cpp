// The key tables of ondrevi2 and what is made from them: --help and the manual page as `man`
// shows it give every key with its effect, and the README's table of keys lists the same keys.
#include "app/window_usage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless_cli.h"

namespace {

// `text` with every run of blanks and line ends as one space.
std::string OneSpaced(const std::string& text) {
  std::string spaced;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) {
      spaced += c;
    } else if (!spaced.empty() && spaced.back() != ' ') {
      spaced += ' ';
    }
  }
  return spaced;
}

std::vector<app::KeyRow> AllKeys() {
  std::vector<app::KeyRow> rows(app::ProgramKeyRows().begin(), app::ProgramKeyRows().end());
  rows.insert(rows.end(), app::WindowKeyRows().begin(), app::WindowKeyRows().end());
  return rows;
}

class WindowUsage : public testing_support::ScratchFolderTest {};

TEST_F(WindowUsage, HelpAndManualGiveEveryKeyWithItsEffect) {
  const std::string out = testing_support::ShellQuoted((folder_ / "out.txt").string());
  const std::string help =
      std::string(testing_support::ShellQuoted(ONDREVI2_WINDOW_EXE)) + " --help >" + out;
  ASSERT_EQ(std::system(help.c_str()), 0);
  const std::string helpText = OneSpaced(testing_support::FileBytes(folder_ / "out.txt"));
  const std::string man = "LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l " +
                          testing_support::ShellQuoted(ONDREVI2_WINDOW_MANUAL) + " >" + out;
  ASSERT_EQ(std::system(man.c_str()), 0);
  const std::string manText = OneSpaced(testing_support::FileBytes(folder_ / "out.txt"));
  for (const app::KeyRow& row : AllKeys()) {
    const std::string entry = " " + std::string(row.keys) + " " + std::string(row.effect) + " ";
    EXPECT_NE(helpText.find(entry), std::string::npos) << entry << "\nin --help:\n" << helpText;
    EXPECT_NE(manText.find(entry), std::string::npos) << entry << "\nin man:\n" << manText;
  }
}

// The README's "| `C` | ... |" and "| Ctrl+F5 | ... |" rows, by key, in order.
TEST(WindowUsageReadme, ListsTheKeysOfTheTables) {
  std::ifstream readme(ONDREVI2_DOCS "/../README.md");
  ASSERT_TRUE(readme);
  std::vector<std::string> listed;
  bool inTable = false;
  for (std::string line; std::getline(readme, line);) {
    if (line == "| key | effect |") {
      inTable = true;
    } else if (inTable && line.starts_with("| ") && line != "|---|---|") {
      std::string key = line.substr(2, line.find(" |", 2) - 2);
      std::erase(key, '`');
      listed.push_back(key);
    } else if (inTable && !line.starts_with("|")) {
      break;
    }
  }
  std::vector<std::string> keys;
  for (const app::KeyRow& row : AllKeys()) keys.emplace_back(row.keys);
  EXPECT_EQ(listed, keys);
}

}  // namespace
