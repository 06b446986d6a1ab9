// The texts made from a program's table of options: the option list of --help, and the synopsis
// and option list of the manual page (roff). Every tool's table gives its rows in this shape.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// What the texts need of one row of a table.
struct OptionText {
  std::string_view name;      // "--keys"
  std::string_view alias;     // "-h", or empty
  std::string_view argument;  // "SCRIPT"; empty for an option that takes no value
  // The lines of its --help entry, '\n' between them; the manual page joins them.
  std::string_view help;
  bool onlyPrints = false;  // --help, --version: the synopsis lists them on a line of their own
};

// The option list of --help: per row "  -h, --help" or "  --keys SCRIPT", its help lines in
// the column after it (on a line of their own below when the name does not leave room).
std::string HelpOptionList(std::span<const OptionText> rows);

// `text` as roff prints it: a backslash is roff's escape, and a hyphen written "\-" stays the
// ASCII one that a reader types.
std::string RoffEscaped(std::string_view text);

// A page whose template has no line for the synopsis or the option list.
struct ManualTemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The line of a manual page template that the synopsis replaces, and the one for the options.
inline constexpr std::string_view kSynopsisLine = ".\\\" {synopsis}";
inline constexpr std::string_view kOptionsLine = ".\\\" {options}";

// `page` with its synopsis line and options line replaced by what `rows` give for `program`.
std::string FillManualPage(std::string_view page, std::string_view program,
                           std::span<const OptionText> rows);

}  // namespace platform
