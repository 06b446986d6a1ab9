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

namespace map {

// An RGB picture, three bytes a pixel, row by row from the top.
struct MapPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

MapPicture DrawMap(const MapSettings& settings, const std::vector<std::int64_t>& frames);

// Writes `picture` to `file` as an 8-bit RGB PNG, whole or not at all; raises MapError.
void WriteMapPng(const MapPicture& picture, const std::filesystem::path& file);

}  // namespace map
