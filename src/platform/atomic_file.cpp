// Each step that can fail (creating the temporary, a write, fsync, close, rename, the folder's
// fsync) records the system's reason once; nothing after a failure touches the target. The
// temporary is locked from its creation to its rename or removal, so a lock that can be taken marks
// one whose writer is gone.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes of this size or more skip the buffer.
constexpr std::size_t kBufferSize = 16384;

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// `.NAME.` followed by the six letters or digits mkstemp puts in place of the X's.
bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kTemporarySuffix.size() - 1 || !entry.starts_with(prefix)) {
    return false;
  }
  for (char c : entry.substr(prefix.size())) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric) return false;
  }
  return true;
}

// Removes the temporaries of `name` in `folder` whose writers are gone (killed before they
// could remove them); a live writer's lock keeps its own.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const std::string prefix = "." + name + ".";
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name, prefix)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(opened, named)) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// Moves `from` to `to` unless something is there: 0, EEXIST, or the system's reason.
int MoveToNewName(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Without the no-replace rename (NFS, WebAssembly) a hard link fails as surely on a name that
  // is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Most links a chain may have, as the kernel allows.
constexpr int kMostLinks = 40;

// Moves `name` along the chain of symbolic links it starts, to the first name that is not a
// link (and may not exist). 0, or the system's reason why the chain cannot be followed.
int FollowLinks(fs::path& name) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    std::error_code error;
    const fs::path to = fs::read_symlink(name, error);
    if (error) return error.value();
    name = to.is_absolute() ? to : name.parent_path() / to;
  }
  return ELOOP;
}

// Puts the folder's entries on disk: a rename is only a change of the folder, which a crash
// right after could otherwise undo, the new name lost. Where the folder may not be opened for
// reading (a drop box) or its file system syncs no folders, that is left to the system.
int SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target, ExistingName existing) : target_(target) {
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  const int missing = exists ? 0 : errno;
  if (exists && S_ISDIR(info.st_mode)) {
    Fail(EISDIR);
    return;
  }
  mode_t mode = NewFileMode();
  struct stat entry {};
  const bool link = ::lstat(target.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
  if (existing == ExistingName::Follow && exists) {
    if (!S_ISREG(info.st_mode)) {
      fd_ = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) Fail(errno);
      return;
    }
    if (char* real = link ? ::realpath(target.c_str(), nullptr) : nullptr) {
      target_ = real;
      std::free(real);
    }
    mode = info.st_mode & 07777;
  } else if (existing == ExistingName::Follow && link) {
    // A link to a file not made yet (or a chain that never ends) is not the user's to lose.
    if (const int error = missing == ENOENT ? FollowLinks(target_) : missing; error != 0) {
      target_ = target;
      Fail(error);
      return;
    }
  }

  const fs::path folder = target_.parent_path();
  const std::string name = target_.filename().string();
  RemoveStaleTemporaries(folder, name);
  // A cleaner may find the new temporary in the moment before it is locked and remove it; then
  // the name no longer holds it, and another is made.
  for (int attempt = 0; attempt < 3 && temporary_.empty(); ++attempt) {
    std::string pattern = (folder / ("." + name + std::string(kTemporarySuffix))).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      Fail(errno);
      return;
    }
    // Where locks are not to be had the temporary is simply never taken for a stale one.
    const bool locked = ::flock(fd, LOCK_EX) == 0;
    struct stat mine {};
    struct stat named {};
    if (locked && (::fstat(fd, &mine) != 0 || ::lstat(pattern.c_str(), &named) != 0 ||
                   !SameFile(mine, named))) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    temporary_ = pattern;
  }
  if (temporary_.empty()) {
    Fail(ENOENT);
    return;
  }
  // mkstemp makes the file private to its owner; the finished file gets the usual mode.
  if (::fchmod(fd_, mode) != 0) Fail(errno);
}

AtomicFile::~AtomicFile() {
  Discard();
}

void AtomicFile::Write(std::string_view bytes) {
  if (error_ != 0 || fd_ < 0) return;
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() < kBufferSize) {
    buffer_.append(bytes);
  } else {
    WriteOut(bytes);
  }
}

void AtomicFile::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

void AtomicFile::WriteOut(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written <= 0) {
      Fail(written < 0 ? errno : EIO);
    } else {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

int AtomicFile::Commit() {
  FinishWriting();
  if (error_ == 0 && !temporary_.empty()) {
    if (std::rename(temporary_.c_str(), target_.c_str()) == 0) {
      Renamed(target_);
    } else {
      Fail(errno);
    }
  }
  Discard();
  return error_;
}

int AtomicFile::CommitNew(const fs::path& name) {
  FinishWriting();
  if (error_ == 0 && !temporary_.empty()) {
    const int moved = MoveToNewName(temporary_, name);
    if (moved == EEXIST) return EEXIST;
    if (moved == 0) {
      Renamed(name);
    } else {
      Fail(moved);
    }
  }
  Discard();
  return error_;
}

void AtomicFile::Renamed(const fs::path& name) {
  temporary_.clear();
  if (const int error = SyncFolder(name.parent_path()); error != 0) Fail(error);
}

void AtomicFile::FinishWriting() {
  if (fd_ >= 0 && error_ == 0) {
    Flush();
    // A stream written in place has nothing to put on disk.
    if (error_ == 0 && !temporary_.empty() && ::fsync(fd_) != 0) Fail(errno);
  }
  Close();
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
}

void AtomicFile::Close() {
  if (fd_ < 0) return;
  // Some file systems report a failed write only here.
  if (::close(fd_) != 0) Fail(errno);
  fd_ = -1;
}

void AtomicFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

std::string WriteFailureMessage(const fs::path& file, int error, const fs::path& written) {
  const std::string link =
      written.empty() || written == file ? "" : " (a link to " + written.string() + ")";
  return "cannot write " + file.string() + link + ": " + std::strerror(error);
}

bool SameFileWritten(const fs::path& a, const fs::path& b) {
  struct stat first {};
  struct stat second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists || secondExists) {
    return firstExists && secondExists && S_ISREG(first.st_mode) && S_ISREG(second.st_mode) &&
           SameFile(first, second);
  }
  // Two names to be made: the same once their links, "." and ".." and linked folders are
  // resolved.
  const auto made = [](fs::path name) {
    FollowLinks(name);
    std::error_code error;
    fs::path resolved = fs::absolute(name, error);
    if (!error) resolved = fs::weakly_canonical(resolved, error);
    return error ? name.lexically_normal() : resolved;
  };
  return made(a) == made(b);
}

}  // namespace platform
