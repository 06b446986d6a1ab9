/*
 * Turns a table of option rows into the option list of --help and into the roff synopsis and
 * option list of a manual page. HelpOptionList works alone, padding each name to a fixed column.
 * FillManualPage copies a template line by line and puts the generated roff where the two marker
 * lines stand. Table text goes through RoffEscaped on its way into the page, while the template's
 * own lines are copied as they are.
 */
#include "platform/option_texts.h"

#include <cstddef>

namespace platform {
namespace {

// The column where --help's text of each option starts.
constexpr std::size_t kHelpColumn = 22;

// Gives "  -h, --help" for a row with an alias, "  --keys SCRIPT" for one with an argument.
std::string HelpLead(const OptionText& row) {
  std::string lead = "  ";
  if (!row.alias.empty()) (lead += row.alias) += ", ";
  lead += row.name;
  if (!row.argument.empty()) (lead += ' ') += row.argument;
  return lead;
}

// Only the text is escaped; escaping the finished string would turn the font codes into printed
// backslashes.
std::string Bold(std::string_view text) {
  return "\\fB" + RoffEscaped(text) + "\\fR";
}

// The help lines of a row as one roff text line, every option named in it in bold.
std::string ManualDescription(std::string_view help) {
  std::string line;
  std::size_t at = 0;
  while (at < help.size()) {
    const std::size_t end = help.find_first_of(" \n", at);
    const std::string_view word = help.substr(at, end == help.npos ? help.npos : end - at);
    if (word.starts_with('-')) {
      // The name ends at the first character outside this set, so in "--keys," the comma stays in
      // the normal font.
      const std::size_t name = word.find_first_not_of("-abcdefghijklmnopqrstuvwxyz0123456789");
      line += Bold(word.substr(0, name));
      if (name != word.npos) line += RoffEscaped(word.substr(name));
    } else {
      line += RoffEscaped(word);
    }
    if (end == help.npos) break;
    line += ' ';
    at = end + 1;
  }
  // A text line must not start as a request does.
  if (line.starts_with('.') || line.starts_with('\'')) line.insert(0, "\\&");
  return line;
}

// The .TP macro takes the next line as the tag and what follows as its indented text, so the tag
// must stay on one line.
std::string ManualOptionList(std::span<const OptionText> rows) {
  std::string list;
  for (const OptionText& row : rows) {
    list += ".TP\n";
    if (!row.alias.empty()) list += Bold(row.alias) + ", ";
    list += Bold(row.name);
    if (!row.argument.empty()) list += " \\fI" + RoffEscaped(row.argument) + "\\fR";
    list += '\n' + ManualDescription(row.help) + '\n';
  }
  return list;
}

// The program with every option it runs with, then the program with the options that only
// print (--help, --version).
std::string ManualSynopsis(std::string_view program, std::span<const OptionText> rows) {
  std::string synopsis = ".B " + RoffEscaped(program) + '\n';
  std::string informative;
  for (const OptionText& row : rows) {
    if (row.onlyPrints) {
      // .BR alternates bold and roman without spaces between its arguments, so the quoted " | "
      // brings its own blanks and prints in roman between two bold names.
      informative += (informative.empty() ? "" : " \" | \" ") + RoffEscaped(row.name);
    } else if (row.argument.empty()) {
      synopsis += ".RB [ " + RoffEscaped(row.name) + " ]\n";
    } else {
      // The bracket opens in the .RB line and closes in the .IR line, which sets the argument in
      // italics.
      synopsis += ".RB [ " + RoffEscaped(row.name) + "\n.IR " + RoffEscaped(row.argument) + " ]\n";
    }
  }
  if (!informative.empty()) {
    synopsis += ".br\n.B " + RoffEscaped(program) + "\n.BR " + informative + '\n';
  }
  return synopsis;
}

}  // namespace

// Works character by character, so the backslashes it adds are not escaped again. Text that has
// been through it must not go through twice.
std::string RoffEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string HelpOptionList(std::span<const OptionText> rows) {
  std::string list;
  for (const OptionText& row : rows) {
    std::string line = HelpLead(row);
    // At least two spaces between the name and its text.
    if (line.size() + 2 > kHelpColumn) {
      // A lead of 20 characters still shares its line with the help; one of 21 is written alone,
      // and the emptied line then becomes a blank margin.
      list += line + '\n';
      line.clear();
    }
    line.resize(kHelpColumn, ' ');
    std::size_t at = 0;
    // Runs at least once, so a row with empty help still gets its line.
    while (true) {
      const std::size_t end = row.help.find('\n', at);
      list += line;
      list += row.help.substr(at, end == row.help.npos ? row.help.npos : end - at);
      list += '\n';
      if (end == row.help.npos) break;
      line.assign(kHelpColumn, ' ');
      at = end + 1;
    }
  }
  return list;
}

std::string FillManualPage(std::string_view page, std::string_view program,
                           std::span<const OptionText> rows) {
  std::string filled;
  bool synopsis = false;
  bool options = false;
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t end = page.find('\n', at);
    const std::string_view line = page.substr(at, end == page.npos ? page.npos : end - at);
    // A marker counts only when it is the entire line; trailing blanks would make it ordinary
    // text.
    if (line == kSynopsisLine) {
      filled += ManualSynopsis(program, rows);
      synopsis = true;
    } else if (line == kOptionsLine) {
      filled += ManualOptionList(rows);
      options = true;
    } else {
      (filled += line) += '\n';
    }
    if (end == page.npos) break;
    at = end + 1;
  }
  // Checked after the whole page is read, as the markers may come in either order; when both are
  // absent, the synopsis is the one reported.
  if (!synopsis) throw ManualTemplateError("no line \"" + std::string(kSynopsisLine) + "\"");
  if (!options) throw ManualTemplateError("no line \"" + std::string(kOptionsLine) + "\"");
  return filled;
}

}  // namespace platform
