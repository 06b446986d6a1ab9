// ondrevi2-map's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_settings.h"

namespace map {

extern const std::string_view kMapUsage;

struct MapCommand {
  MapSettings settings;
  std::optional<std::filesystem::path> csv;
  std::optional<std::filesystem::path> png;
};

// A command line that cannot run; the message names the option and what is wrong with it.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The options after the program's name (--help and --version are taken before). Raises
// UsageError. With neither --csv nor --png, both are written: map.csv and map.png.
MapCommand ParseMapOptions(const std::vector<std::string>& arguments);

}  // namespace map
