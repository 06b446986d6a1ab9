/*
 * Turns a map's outcomes into CSV text and takes such text back, so that a stopped map can go on
 * from its file. Both ways share one ordered list of settings: the writer hangs one on each of the
 * first rows, and the reader demands the same text in the same place before it stores a cell.
 * Cells are then matched by their axis values, moving forward through the grid. Fetching the bytes
 * from disk is a separate step, bounded by the size of the map.
 */
#include "map/map_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "map/cell_runner.h"
#include "map/map_grid.h"

namespace map {
namespace {

constexpr std::string_view kHeader = "x,y,seconds,outcome,setting,value";

// Nine significant digits are enough for a single to read back to the same value, which the
// matching of cells in ReadMapCsv relies on.
std::string Single(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Double(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string AxisText(const Axis& axis) {
  return std::string(QuantityName(axis.quantity)) + ':' + Double(axis.from) + ':' +
         Double(axis.to) + ':' + std::to_string(axis.cells);
}

// Every setting that decides a cell's time, by the name of its option, as the CSV holds it.
std::vector<std::pair<std::string, std::string>> SettingsOf(const MapSettings& settings) {
  // The order is part of the format: ReadMapCsv compares by position, so moving or adding an entry
  // makes earlier files be refused. The thread count is not listed, so a map can be taken up with
  // another.
  std::vector<std::pair<std::string, std::string>> rows = {
      {"x", AxisText(settings.x)},
      {"y", AxisText(settings.y)},
      {"until", std::string(UntilName(settings.until))},
      {"omega", Single(settings.omega)}};
  for (const Quantity q : kQuantities) {
    rows.emplace_back(QuantityName(q), Single(QuantityIn(settings.fixed, q)));
  }
  rows.emplace_back("seconds", Double(settings.seconds));
  rows.emplace_back("step", Double(settings.step));
  return rows;
}

// The longest row a cell can have, with a setting beside it: a bound on a CSV's size.
constexpr std::size_t kLongestCellRow = 16 + 1 + 16 + 1 + 26 + 1 + 8 + 1;
constexpr std::size_t kSettingsBytes = 4096;

std::string_view OutcomeWord(const MapSettings& settings, std::int64_t outcome) {
  if (outcome == kNever) return "none";
  if (IsFailure(outcome)) return "failed";
  return settings.until == Until::Part ? "parted" : "flipped";
}

bool ParseSingle(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it otherwise, so it is zeroed first. The
  // end check refuses trailing text, as in 1.5x.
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

// The frame of a row's seconds: empty for none, else a time FramesAsSeconds writes.
bool ParseOutcome(const std::string& seconds, const std::string& word, const MapSettings& settings,
                  std::int64_t& outcome) {
  if (seconds.empty()) {
    outcome = kNever;
    return word == "none";
  }
  char* end = nullptr;
  const double value = std::strtod(seconds.c_str(), &end);
  if (end != seconds.c_str() + seconds.size() || !std::isfinite(value)) return false;
  // The division may land just off a whole frame: 0.3 / 0.1 is 2.9999999999999996 in doubles and
  // rounds to 3. The range check must come before the cast, since converting a double too large
  // for the integer is undefined.
  const double frames = std::round(value / settings.step);
  if (frames < 0 || frames > static_cast<double>(FrameLimit(settings))) return false;
  const auto frame = static_cast<std::int64_t>(frames);
  // Writing the frame again and comparing the text refuses a time between two frames, and also the
  // same time spelled another way.
  if (FramesAsSeconds(settings, frame) != seconds) return false;
  // Only the word tells a failure from an ending at the same frame. The next line refuses a word
  // this map would not write, such as flipped in a map that runs until parting.
  outcome = word == "failed" ? FailedAt(frame) : frame;
  return word == OutcomeWord(settings, outcome) && word != "none";
}

// Splits at each comma, with no quoting. Empty fields are kept: a row of three commas gives four
// empty strings, and an empty row gives one.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = row.find(',', at);
    fields.push_back(row.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) return fields;
    at = comma + 1;
  }
}

}  // namespace

std::string MapCsv(const MapSettings& settings, const std::vector<std::int64_t>& outcomes) {
  const auto settingRows = SettingsOf(settings);
  std::size_t setting = 0;
  std::string text(kHeader);
  text += '\n';
  // Rows after the last setting stop at the outcome, without trailing commas, which is why the
  // reader expects six fields at first and four later.
  const auto endRow = [&] {
    if (setting < settingRows.size()) {
      text += ',' + settingRows[setting].first + ',' + settingRows[setting].second;
      ++setting;
    }
    text += '\n';
  };
  for (int y = 0; y < settings.y.cells; ++y) {
    const std::string yText = Single(AxisValue(settings.y, y));
    for (int x = 0; x < settings.x.cells; ++x) {
      const std::int64_t outcome = outcomes[static_cast<std::size_t>(y * settings.x.cells + x)];
      if (outcome == kNotDone) continue;
      text += Single(AxisValue(settings.x, x)) + ',' + yText + ',';
      if (outcome != kNever) {
        text += FramesAsSeconds(settings, IsFailure(outcome) ? FailedFrame(outcome) : outcome);
      }
      text += ',';
      text += OutcomeWord(settings, outcome);
      endRow();
    }
  }
  // With fewer cells done than settings, the rest go out without a cell: three commas and the
  // setting make six fields, the first four empty.
  while (setting < settingRows.size()) {
    text += ",,,";
    endRow();
  }
  return text;
}

void ReadMapCsv(const std::string& text, const std::filesystem::path& file,
                const MapSettings& settings, std::vector<std::int64_t>& outcomes) {
  // The whole lines (one without its line feed was cut short: its cell runs again).
  std::vector<std::string> lines;
  for (std::size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(text.substr(at, end - at));
    if (lines.back().ends_with('\r')) lines.back().pop_back();
  }
  if (lines.empty()) Refuse(file, 1, "the file is empty");
  if (lines[0] != kHeader) Refuse(file, 1, "the header is not \"" + std::string(kHeader) + "\"");
  const auto settingRows = SettingsOf(settings);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    rows.push_back(Fields(lines[i]));
    const bool withSetting = i <= settingRows.size();
    if (rows.back().size() != (withSetting ? 6u : 4u)) {
      Refuse(file, i + 1,
             withSetting ? "a row is not x,y,seconds,outcome,setting,value"
                         : "a row is not x,y,seconds,outcome");
    }
  }
  // The settings first, so that a map of other settings is named as such.
  if (rows.size() < settingRows.size()) Refuse(file, lines.size(), "its settings are cut short");
  for (std::size_t i = 0; i < settingRows.size(); ++i) {
    const auto& [name, value] = settingRows[i];
    if (rows[i][4] != name) Refuse(file, i + 2, "the setting is not " + name);
    if (rows[i][5] != value) {
      throw MapError(file.string() + ": made with --" + name + " " + rows[i][5] + ", not " + value +
                     "; it is not the CSV of this map (remove it, or give the options " +
                     "it was made with)");
    }
  }
  // Cells are numbered x fastest: with 3 cells on x, cell 4 is x 1, y 1. The cursor only moves
  // forward, so a repeated row is refused unless a later cell has the same values.
  const int cells = settings.x.cells * settings.y.cells;
  int cursor = 0;  // the first cell a row may still be
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string>& fields = rows[i];
    const std::size_t line = i + 2;
    if (i < settingRows.size() && fields[0].empty() && fields[1].empty() && fields[2].empty() &&
        fields[3].empty()) {
      continue;  // a setting without a cell
    }
    float x = 0;
    float y = 0;
    if (!ParseSingle(fields[0], x) || !ParseSingle(fields[1], y)) {
      Refuse(file, line, "x or y is not a number");
    }
    // Rows come in the order written: the cell is the next one with these values.
    while (cursor < cells && !(AxisValue(settings.x, cursor % settings.x.cells) == x &&
                               AxisValue(settings.y, cursor / settings.x.cells) == y)) {
      ++cursor;
    }
    if (cursor == cells) Refuse(file, line, "x,y is no cell of these axes, or out of order");
    std::int64_t outcome = 0;
    if (!ParseOutcome(fields[2], fields[3], settings, outcome)) {
      Refuse(file, line, "the seconds and outcome are no time of this map");
    }
    // Cells without a row keep what the caller put in, so outcomes must already hold an entry for
    // each cell. Rows before a refused one have been stored by the time MapError is raised.
    outcomes[static_cast<std::size_t>(cursor)] = outcome;
    ++cursor;
  }
}

std::optional<std::string> ReadMapCsvFile(const std::filesystem::path& file,
                                          const MapSettings& settings) {
  // Opened without waiting (a FIFO would block here), then only a regular file read.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw MapError("cannot read " + file.string() + ": " + std::strerror(errno));
  }
  std::string text;
  // Failures are collected here instead of thrown on the spot, so that the descriptor is closed
  // first.
  std::string why;
  struct stat status {};
  const std::size_t bound = kSettingsBytes + static_cast<std::size_t>(settings.x.cells) *
                                                 static_cast<std::size_t>(settings.y.cells) *
                                                 kLongestCellRow;
  if (fstat(fd, &status) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    why = "it is not a regular file";
  } else if (static_cast<std::size_t>(status.st_size) > bound) {
    why = "it is larger than a CSV of this map can be";
  } else {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      // The file may grow after fstat, so the bound is checked again on what was read; text passes
      // it by at most one buffer.
      if (text.size() > bound) {
        why = "it is larger than a CSV of this map can be";
        break;
      }
    }
  }
  close(fd);
  if (!why.empty()) throw MapError("cannot take up " + file.string() + ": " + why);
  return text;
}

}  // namespace map
