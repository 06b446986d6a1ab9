// The texts made from ondrevi2-headless's option table (platform/option_texts), for its rows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_options.h"
#include "platform/option_texts.h"

namespace frontends {

using platform::kOptionsLine;
using platform::kSynopsisLine;
using platform::ManualTemplateError;
using platform::RoffEscaped;

// What the texts need of each row; a row without `apply` only prints.
std::vector<platform::OptionText> OptionTextsOf(std::span<const OptionRow> rows);

inline std::string HelpOptionList(std::span<const OptionRow> rows) {
  return platform::HelpOptionList(OptionTextsOf(rows));
}

inline std::string FillManualPage(std::string_view page, std::string_view program,
                                  std::span<const OptionRow> rows) {
  return platform::FillManualPage(page, program, OptionTextsOf(rows));
}

}  // namespace frontends
