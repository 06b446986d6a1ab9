// The map as CSV. The header "x,y,seconds,outcome,setting,value", then one row per cell done, x
// fastest, y from its first cell: x and y the single each axis puts in (printed so that it
// reads back exactly), seconds the cell's time (empty where the limit came first), outcome what
// ended it (parted, flipped, failed, or none by the limit). The first rows also carry, in their
// last two fields, every setting that decides a cell's time, one a row (rows without a cell
// where the map has fewer cells done), so that the file says what it is a map of.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "map/map_settings.h"

namespace map {

std::string MapCsv(const MapSettings& settings, const std::vector<std::int64_t>& outcomes);

// Takes the rows of `text` (the CSV of an earlier, perhaps stopped, map) into `outcomes`.
// Raises MapError, naming `file`, when the text is not a CSV of this map: another header, a
// setting that differs (named), a row that is no cell of these axes or not in the order
// written, a time no frame of this step and limit has. A last row without its line feed (a
// write cut short) is left out: its cell runs again.
void ReadMapCsv(const std::string& text, const std::filesystem::path& file,
                const MapSettings& settings, std::vector<std::int64_t>& outcomes);

// The bytes of the CSV at `file`, nullopt when there is none. Only a regular file is read, and
// no more of it than a CSV of this map can hold; anything else raises MapError.
std::optional<std::string> ReadMapCsvFile(const std::filesystem::path& file,
                                          const MapSettings& settings);

}  // namespace map
