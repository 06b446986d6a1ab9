// The aspect is kept as the shortest text that reads back as the very float the program read,
// so a replay reads exactly that float again.
//
// A replay's folder holds a file its process keeps locked (flock) while it lives; the system
// lets the lock go however the process ends, SIGKILL included, so a folder whose lock can be
// taken is one nobody uses any more.
#include "frontends/common/run_start.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
constexpr std::string_view kReplayFolderPrefix = "ondrevi2-run-";
constexpr char kOwnerLock[] = "owner.lock";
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

// Removes the replay folders in `temp` whose process has ended: this user's own folders (never
// a link to one) whose owner lock nobody holds. A folder without the lock is still being made.
void RemoveEndedReplayFolders(const std::filesystem::path& temp) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(temp, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path& folder = entry->path();
    if (!folder.filename().string().starts_with(kReplayFolderPrefix)) continue;
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
      continue;
    }
    const int lock = ::open((folder / kOwnerLock).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) continue;
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
    ::close(lock);
  }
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
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (!error) RemoveEndedReplayFolders(temp);
  std::string pattern = (temp / kReplayFolderPrefix).string() + "XXXXXX";
  if (!error && ::mkdtemp(pattern.data()) == nullptr) error.assign(errno, std::generic_category());
  if (error) throw RunLinkError("cannot make a folder for the run's video.dat: " + error.message());
  path_ = pattern;
  // Locked before it takes its name, so that no other replay finds it unlocked. Where locks
  // cannot be had the folder is still removed at the end, only not after a kill.
  const std::filesystem::path unnamed = path_ / "owner.new";
  ownerLock_ = ::open(unnamed.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (ownerLock_ >= 0 && ::flock(ownerLock_, LOCK_EX | LOCK_NB) == 0) {
    ::rename(unnamed.c_str(), (path_ / kOwnerLock).c_str());
  }
  try {
    PrepareRunFolder(run, path_);
  } catch (...) {
    std::filesystem::remove_all(path_, error);
    if (ownerLock_ >= 0) ::close(ownerLock_);
    throw;
  }
}

ReplayFolder::~ReplayFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  if (ownerLock_ >= 0) ::close(ownerLock_);
}

}  // namespace frontends
