// The map as a picture: each cell a square coloured by its time on a logarithmic scale from one
// step to the limit, white where the limit came first, grey where the cell was not run; axes
// with their quantities and values, a colour bar in seconds, and a title saying what was
// measured from which start. Text is in the program's own 8 x 16 console font.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "map/map_settings.h"
#include "platform/atomic_file.h"

namespace map {

// An RGB picture, three bytes a pixel, row by row from the top.
struct MapPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

MapPicture DrawMap(const MapSettings& settings, const std::vector<std::int64_t>& frames);

// Writes `picture` as an 8-bit RGB PNG to `out`, the write of `file` begun before the cells ran,
// and commits it: the file whole or not at all. Raises MapError naming `file`.
void CommitMapPng(const MapPicture& picture, platform::AtomicFile& out,
                  const std::filesystem::path& file);

}  // namespace map
