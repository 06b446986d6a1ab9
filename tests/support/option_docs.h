// What a tool's option table must agree with, for the tests of each table: the manual page as
// `man` shows it and the option table of the tool's page in docs/.
#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/option_texts.h"

namespace testing_support {

// The page at `manual` as `man` shows it, wide enough that no text wraps, written to `shown`;
// the entries and the synopsis `rows` must give there that it lacks, "" when none.
std::string ManualLacks(const std::filesystem::path& manual, const std::filesystem::path& shown,
                        std::string_view program, std::span<const platform::OptionText> rows);

// The options named in the first column of the options table of the Markdown page `docs`
// ("| `--name ARG` | ...", "| `--help`, `-h` | ...").
std::set<std::string> DocumentedOptions(const std::filesystem::path& docs);

// The names and aliases of `rows`.
std::set<std::string> OptionNames(std::span<const platform::OptionText> rows);

}  // namespace testing_support
