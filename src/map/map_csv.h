// The map as CSV: the header "x,y,seconds" and one row per cell done, x fastest, y from its
// first cell; x and y the single each axis puts in (printed so that it reads back exactly),
// seconds the cell's time, empty where the limit came first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "map/map_settings.h"

namespace map {

std::string MapCsv(const MapSettings& settings, const std::vector<std::int64_t>& frames);

// Takes the rows of `text` (the CSV of an earlier, perhaps stopped, map) into `frames`. Raises
// MapError, naming `file`, when the text is not a CSV of this map: another header, a row that is
// no cell of these axes or not in the order written, a time no frame of this step and limit has.
void ReadMapCsv(const std::string& text, const std::filesystem::path& file,
                const MapSettings& settings, std::vector<std::int64_t>& frames);

// Writes `bytes` to `file` whole or not at all; raises MapError when it cannot.
void WriteMapFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace map
