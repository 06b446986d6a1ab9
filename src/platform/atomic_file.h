// Writing a file so that its name holds either the earlier file or the complete new one.
//
// The bytes go to a temporary file beside the target, `.NAME.XXXXXX`, which takes the target's
// name (by rename) only once it is complete and on disk; the folder is then put on disk too, so
// that a crash right after keeps the new name. Any failure, or dropping the writer
// uncommitted, removes the temporary and leaves the earlier file as it was. The writer holds a
// lock on its temporary while it lives, so a temporary left by a writer that was killed is
// told from a live writer's and is removed by the next write of the same target.
//
// Failures do not throw: the first one is kept as its system error number (later writes are
// ignored) and returned by Commit, so that the caller turns it into its own kind of error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// What an existing name in the target's place means.
enum class ExistingName {
  // The name itself is replaced, whatever it is or links to: a file the program owns by name.
  Replace,
  // A path the user gave: a link is followed to the file it names, whose permissions the new
  // file keeps, or which is made there (in the link target's folder) when it does not exist
  // yet; a FIFO or device is written in place, as a stream cannot be replaced.
  Follow,
};

class AtomicFile {
 public:
  // Starts the write of `target`; a failure to start shows in error() and in Commit.
  AtomicFile(const std::filesystem::path& target, ExistingName existing);
  ~AtomicFile();  // discards the write unless it was committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends `bytes`; ignored once a failure has occurred.
  void Write(std::string_view bytes);

  // Puts the written file in place: its bytes out, on disk, closed, renamed over the target,
  // the folder on disk. Returns 0, or the system error number of the first failure (the
  // temporary then removed). A folder that fails to go on disk is a failure too, though the new
  // file then holds the name already: it may not survive a crash.
  int Commit();

  // Commit onto `name` (beside the target) only if nothing is there: EEXIST when something
  // is, the write then kept for another name; any other failure as for Commit.
  int CommitNew(const std::filesystem::path& name);

  // Drops the write: the temporary removed, the target left as it was.
  void Discard();

  // The system error number of the first failure so far; 0 while there is none.
  int error() const { return error_; }
  // The name the file takes: the target, or where its links lead.
  const std::filesystem::path& target() const { return target_; }

 private:
  void Fail(int error);
  // The temporary has taken `name`: the folder put on disk.
  void Renamed(const std::filesystem::path& name);
  // The bytes out and on disk, the file closed.
  void FinishWriting();
  void Flush();
  void WriteOut(std::string_view bytes);
  void Close();

  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty when written in place
  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};

// "cannot write FILE: REASON", the message of a failed output; "cannot write FILE (a link to
// WRITTEN): REASON" where the write of FILE went to `written` instead.
std::string WriteFailureMessage(const std::filesystem::path& file, int error,
                                const std::filesystem::path& written = {});

// Whether writes of `a` and `b` with ExistingName::Follow would put their files in one place,
// so that one would replace the other: the same regular file, or the same name not made yet.
// Streams (FIFOs, devices) are written in place and take both.
bool SameFileWritten(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace platform
