// ondrevi2-map's option table and what is made from it: the manual page as `man` shows it and
// the options documented in docs/map.md.
#include "map/map_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/headless_cli.h"

namespace {

std::string HelpLead(const platform::OptionText& row) {
  std::string lead;
  if (!row.alias.empty()) (lead += row.alias) += ", ";
  lead += row.name;
  if (!row.argument.empty()) (lead += ' ') += row.argument;
  return lead;
}

class MapManual : public testing_support::ScratchFolderTest {};

// The installed page as man shows it, wide enough that no text wraps.
TEST_F(MapManual, ManShowsEveryOptionOfTheTableWithItsHelp) {
  const std::string command = "LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l " +
                              testing_support::ShellQuoted(ONDREVI2_MAP_MANUAL) + " >" +
                              testing_support::ShellQuoted((folder_ / "man.txt").string()) +
                              " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::FileBytes(folder_ / "man.txt");
  const std::string shown = testing_support::FileBytes(folder_ / "man.txt");
  std::string synopsis = "ondrevi2-map";
  for (const platform::OptionText& row : map::MapOptionTexts()) {
    std::string help(row.help);
    for (char& c : help) c = c == '\n' ? ' ' : c;
    const std::string entry = "\n       " + HelpLead(row) + "\n              " + help + "\n";
    EXPECT_NE(shown.find(entry), std::string::npos) << "no entry" << entry << "in\n" << shown;
    if (!row.onlyPrints) {
      synopsis += " [" + std::string(row.name);
      if (!row.argument.empty()) synopsis += " " + std::string(row.argument);
      synopsis += "]";
    }
  }
  EXPECT_NE(shown.find(synopsis + "\n"), std::string::npos) << synopsis << "\nin\n" << shown;
}

// Each row of the options table in docs/map.md ("| `--name ARG` | ..."), by name.
TEST(MapDocs, DocumentsExactlyTheOptionsOfTheTable) {
  std::ifstream docs(ONDREVI2_DOCS "/map.md");
  ASSERT_TRUE(docs) << ONDREVI2_DOCS "/map.md";
  std::set<std::string> documented;
  for (std::string line; std::getline(docs, line);) {
    if (!line.starts_with("| `-")) continue;
    std::istringstream cell(line.substr(0, line.find(" |", 2)));
    for (std::string word; cell >> word;) {
      if (!word.starts_with("`-")) continue;
      word.erase(0, 1);
      documented.insert(word.substr(0, word.find_first_of("`,")));
    }
  }
  std::set<std::string> options;
  for (const platform::OptionText& row : map::MapOptionTexts()) {
    options.emplace(row.name);
    if (!row.alias.empty()) options.emplace(row.alias);
  }
  EXPECT_EQ(documented, options);
}

}  // namespace
