// The aspect is kept as the shortest text that reads back as the very float the program read,
// so a replay reads exactly that float again.
#include "frontends/common/run_start.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "frontends/common/file_prefix.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_file.h"

namespace frontends {
namespace {

constexpr char kFileName[] = "video.dat";
// Far more than two numbers need; a larger file is read only to its first two numbers anyway.
constexpr std::size_t kLongestRead = 1 << 20;

std::optional<platform::Adapter> AdapterOfCode(float code) {
  for (const platform::AdapterEntry& entry : platform::kAdapters) {
    if (AdapterCode(entry.adapter) && static_cast<float>(*AdapterCode(entry.adapter)) == code) {
      return entry.adapter;
    }
  }
  return std::nullopt;
}

std::string ShortestText(float value) {
  // "-0" would read back as +0; a number too small for a float reads as -0.
  if (value == 0 && std::signbit(value)) return "-1e-99";
  // The fewest significant digits that read back as `value` (nine always do).
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

SharedRun RunStartIn(const std::filesystem::path& folder, platform::Adapter machine) {
  SharedRun start;
  start.adapter = machine;
  const std::filesystem::path path = folder / kFileName;
  // The program takes a file it cannot open, or one that is no regular file, as none.
  const std::optional<std::string> bytes = FilePrefix(path, kLongestRead);
  if (!bytes) return start;

  const std::string unshareable =
      "this run cannot be shared: its video.dat holds no adapter code from 1 to 4 and aspect";
  std::vector<float> numbers;
  try {
    numbers = platform::ReadNumbersFrom(*bytes, 2);
  } catch (const platform::RuntimeError&) {
    throw RunLinkError(unshareable);
  }
  const std::optional<platform::Adapter> adapter = AdapterOfCode(numbers[0]);
  if (!adapter) throw RunLinkError(unshareable);
  const std::string aspect = ShortestText(numbers[1]);
  start.adapter = *adapter;
  start.aspect = aspect;
  return start;
}

void PrepareRunFolder(const SharedRun& run, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  if (!run.aspect) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw RunLinkError("cannot remove " + path.string() + ": " + error.message());
    return;
  }
  // The layout the program writes: the code, blanks to the next print zone, the aspect with
  // its sign position, CR LF.
  const std::string& aspect = *run.aspect;
  std::string line = " " + std::to_string(*AdapterCode(run.adapter)) + std::string(12, ' ');
  line += (aspect[0] == '-' ? "" : " ") + aspect + " \r\n";
  platform::AtomicFile out(path, platform::ExistingName::Replace);
  out.Write(line);
  if (const int error = out.Commit(); error != 0) {
    throw RunLinkError(platform::WriteFailureMessage(path, error));
  }
}

ReplayFolder::ReplayFolder(const SharedRun& run) {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "ondrevi2-run-XXXXXX").string();
  if (!error && ::mkdtemp(pattern.data()) == nullptr) error.assign(errno, std::generic_category());
  if (error) throw RunLinkError("cannot make a folder for the run's video.dat: " + error.message());
  path_ = pattern;
  try {
    PrepareRunFolder(run, path_);
  } catch (...) {
    std::filesystem::remove_all(path_, error);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace frontends
