// ondrevi2-map's command line. Its options stand in one table: the parser, the --help text, the
// manual page's synopsis and option list are all made from it, so an option is added as one row
// of map_options.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_settings.h"
#include "platform/option_texts.h"

namespace map {

struct MapCommand {
  MapSettings settings;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> png;
};

// A command line that cannot run; the message names the option and what is wrong with it.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One row of the table: its texts, and what it does with its value (null for --help and
// --version, answered before parsing). `apply` raises UsageError with what is wrong; the parser
// puts the option's name before it.
struct MapOptionRow {
  platform::OptionText text;
  void (*apply)(MapCommand& command, const std::string& value);
};

// What the options need of each other (distinct axes, a limit of at least one step and at most
// 2^31 - 1 of them). Raises UsageError.
void CheckMapSettings(const MapSettings& settings);

// Every option, in the order --help lists them.
std::span<const MapOptionRow> MapOptionRows();

// The rows' texts, for --help and the manual page.
std::vector<platform::OptionText> MapOptionTexts();

// The --help text.
const std::string& MapUsage();

// The options after the program's name (--help and --version are taken before). Raises
// UsageError. With neither --csv nor --png, both are written: map.csv and map.png.
MapCommand ParseMapOptions(const std::vector<std::string>& arguments);

}  // namespace map
