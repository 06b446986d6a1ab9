/*
 * Converts option rows into the platform's text entries, one per row, in the same order.
 */
#include "frontends/headless/option_texts.h"

namespace frontends {

std::vector<platform::OptionText> OptionTextsOf(std::span<const OptionRow> rows) {
  std::vector<platform::OptionText> texts;
  texts.reserve(rows.size());
  for (const OptionRow& row : rows) {
    // The last field is true for a null `apply`, as in --help's row.
    texts.push_back({row.name, row.alias, row.argument, row.help, row.apply == nullptr});
  }
  return texts;
}

}  // namespace frontends
