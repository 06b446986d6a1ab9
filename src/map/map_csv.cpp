#include "map/map_csv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "map/cell_runner.h"
#include "map/map_grid.h"
#include "platform/atomic_file.h"

namespace map {
namespace {

constexpr std::string_view kHeader = "x,y,seconds";

std::string Single(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

bool ParseSingle(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0;
}

[[noreturn]] void Refuse(const std::filesystem::path& file, std::size_t line,
                         const std::string& why) {
  throw MapError(file.string() + ": line " + std::to_string(line) + ": " + why +
                 "; it is not the CSV of this map (remove it, or give the options it was made "
                 "with)");
}

// The frame of a row's seconds: empty for kNever, else a time FramesAsSeconds writes.
bool ParseSeconds(const std::string& text, const MapSettings& settings, std::int64_t& frame) {
  if (text.empty()) {
    frame = kNever;
    return true;
  }
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(seconds)) return false;
  const double frames = std::round(seconds / settings.step);
  if (frames < 0 || frames > static_cast<double>(FrameLimit(settings))) return false;
  frame = static_cast<std::int64_t>(frames);
  return FramesAsSeconds(settings, frame) == text;
}

}  // namespace

std::string MapCsv(const MapSettings& settings, const std::vector<std::int64_t>& frames) {
  std::string text(kHeader);
  text += '\n';
  for (int y = 0; y < settings.y.cells; ++y) {
    const std::string yText = Single(AxisValue(settings.y, y));
    for (int x = 0; x < settings.x.cells; ++x) {
      const std::int64_t frame = frames[static_cast<std::size_t>(y * settings.x.cells + x)];
      if (frame == kNotDone) continue;
      text += Single(AxisValue(settings.x, x));
      text += ',';
      text += yText;
      text += ',';
      if (frame != kNever) text += FramesAsSeconds(settings, frame);
      text += '\n';
    }
  }
  return text;
}

void ReadMapCsv(const std::string& text, const std::filesystem::path& file,
                const MapSettings& settings, std::vector<std::int64_t>& frames) {
  const int cells = settings.x.cells * settings.y.cells;
  int cursor = 0;  // the first cell a row may still be
  std::size_t line = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (line == 1) {
      if (row != kHeader) Refuse(file, line, "the header is not \"x,y,seconds\"");
      continue;
    }
    const std::size_t first = row.find(',');
    const std::size_t second = first == std::string::npos ? first : row.find(',', first + 1);
    if (second == std::string::npos || row.find(',', second + 1) != std::string::npos) {
      Refuse(file, line, "a row is not x,y,seconds");
    }
    float x = 0;
    float y = 0;
    if (!ParseSingle(row.substr(0, first), x) ||
        !ParseSingle(row.substr(first + 1, second - first - 1), y)) {
      Refuse(file, line, "x or y is not a number");
    }
    // Rows come in the order written: the cell is the next one with these values.
    while (cursor < cells && !(AxisValue(settings.x, cursor % settings.x.cells) == x &&
                               AxisValue(settings.y, cursor / settings.x.cells) == y)) {
      ++cursor;
    }
    if (cursor == cells) Refuse(file, line, "x,y is no cell of these axes, or out of order");
    std::int64_t frame = 0;
    if (!ParseSeconds(row.substr(second + 1), settings, frame)) {
      Refuse(file, line, "the seconds are no time of this step and limit");
    }
    frames[static_cast<std::size_t>(cursor)] = frame;
    ++cursor;
  }
  if (line == 0) Refuse(file, 1, "the file is empty");
}

void WriteMapFile(const std::filesystem::path& file, const std::string& bytes) {
  platform::AtomicFile out(file, platform::ExistingName::Follow);
  out.Write(bytes);
  const int error = out.Commit();
  if (error != 0) throw MapError(platform::WriteFailureMessage(file, error));
}

}  // namespace map
