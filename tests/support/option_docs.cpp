/*
 * Compares option tables with their documentation. For a manual page, it renders the page through
 * man and looks for text built from the table's rows, in their order. For tables in a Markdown
 * file, it gathers the option names into a set, of the same type as the one built from the rows,
 * so the two can be compared directly.
 */
#include "support/option_docs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/headless_cli.h"
#include "support/scratch_folder.h"

namespace testing_support {
namespace {

// Alias "-o", name "--out" and argument "FILE" give "-o, --out FILE".
std::string HelpLead(const platform::OptionText& row) {
  std::string lead;
  if (!row.alias.empty()) (lead += row.alias) += ", ";
  lead += row.name;
  if (!row.argument.empty()) (lead += ' ') += row.argument;
  return lead;
}

}  // namespace

std::string ManualLacks(const std::filesystem::path& manual, const std::filesystem::path& shown,
                        std::string_view program, std::span<const platform::OptionText> rows) {
  // The great width keeps man from wrapping long help texts and the synopsis, which are searched
  // for as single lines. Errors go to the same file, so a failure can quote them.
  const std::string command = "LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l " +
                              ShellQuoted(manual.string()) + " >" + ShellQuoted(shown.string()) +
                              " 2>&1";
  if (std::system(command.c_str()) != 0) return "man failed: " + FileBytes(shown);
  const std::string text = FileBytes(shown);
  std::string lacks;
  std::string synopsis(program);
  for (const platform::OptionText& row : rows) {
    std::string help(row.help);
    // man fills source lines into one, so a break in the help shows as a space.
    for (char& c : help) c = c == '\n' ? ' ' : c;
    const std::string entry = "\n       " + HelpLead(row) + "\n              " + help + "\n";
    if (text.find(entry) == std::string::npos) lacks += "no entry" + entry;
    if (!row.onlyPrints) {
      synopsis += " [" + std::string(row.name);
      if (!row.argument.empty()) synopsis += " " + std::string(row.argument);
      synopsis += "]";
    }
  }
  if (text.find(synopsis + "\n") == std::string::npos) lacks += "no synopsis " + synopsis + "\n";
  return lacks.empty() ? "" : lacks + "in\n" + text;
}

std::set<std::string> DocumentedOptions(const std::filesystem::path& docs) {
  std::ifstream in(docs);
  std::set<std::string> documented;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("| `-")) continue;
    // The search starts past the row's opening bar, so it stops at the first cell's end.
    std::istringstream cell(line.substr(0, line.find(" |", 2)));
    for (std::string word; cell >> word;) {
      if (!word.starts_with("`-")) continue;
      word.erase(0, 1);
      // Cuts "--out`," to "--out".
      documented.insert(word.substr(0, word.find_first_of("`,")));
    }
  }
  return documented;
}

std::set<std::string> OptionNames(std::span<const platform::OptionText> rows) {
  std::set<std::string> names;
  for (const platform::OptionText& row : rows) {
    names.emplace(row.name);
    if (!row.alias.empty()) names.emplace(row.alias);
  }
  return names;
}

}  // namespace testing_support
