// The temporary file is made with open(O_EXCL) and mode 0666, not mkstemp, so that it ends up
// with the permissions the umask gives new files rather than mkstemp's 0600.
#include "platform/backends/common/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/backends/common/output_error.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, int cause) {
  throw OutputError("cannot write " + file.string() + ": " + std::strerror(cause));
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& destination, int attempt) {
  static std::atomic<unsigned> made{0};
  const std::string name = "." + destination.filename().string() + "." + std::to_string(getpid()) +
                           "-" + std::to_string(made++) + "-" + std::to_string(attempt) + ".part";
  return destination.parent_path() / name;
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  std::error_code error;
  if (destination_.filename().empty() || std::filesystem::is_directory(destination_, error)) {
    Fail(destination_, EISDIR);
  }
  for (int attempt = 0;; ++attempt) {
    temporary_ = TemporaryBeside(destination_, attempt);
    descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) return;
    if (errno != EEXIST || attempt == 100) Fail(destination_, errno);
  }
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!committed_) unlink(temporary_.c_str());
}

int OutputFile::TakeDescriptor() {
  return std::exchange(descriptor_, -1);
}

void OutputFile::Commit() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (rename(temporary_.c_str(), destination_.c_str()) != 0) Fail(destination_, errno);
  committed_ = true;
}

bool OutputFile::CommitIfNew(const std::filesystem::path& name) {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
    committed_ = true;
    return true;
  }
  if (errno == EEXIST) return false;
  // A file system without the no-replace rename: a hard link fails just as surely on a name
  // that is taken.
  if (errno != EINVAL && errno != ENOSYS) Fail(name, errno);
  if (link(temporary_.c_str(), name.c_str()) != 0) {
    if (errno == EEXIST) return false;
    Fail(name, errno);
  }
  unlink(temporary_.c_str());
  committed_ = true;
  return true;
}

}  // namespace platform
