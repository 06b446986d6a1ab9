// A file written under a temporary name beside its destination and moved there only once it is
// complete, so that a failed or interrupted write leaves nothing behind.
#pragma once

#include <filesystem>

namespace platform {

class OutputFile {
 public:
  // Creates the temporary file in `destination`'s folder, with the permissions any new file
  // gets there. Raises OutputError (naming `destination`) when the folder cannot take it or
  // `destination` is a folder.
  explicit OutputFile(std::filesystem::path destination);
  // Removes the temporary file unless it was committed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::filesystem::path& Destination() const { return destination_; }
  const std::filesystem::path& TemporaryPath() const { return temporary_; }
  // The open temporary file, for writing; the caller closes it. -1 once taken.
  int TakeDescriptor();

  // Moves the written file onto the destination, replacing a file there. Raises OutputError.
  void Commit();
  // Moves it onto `name` (in the destination's folder) only when nothing is there yet; false
  // (the file kept) when something is. Raises OutputError on any other failure.
  bool CommitIfNew(const std::filesystem::path& name);

 private:
  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool committed_ = false;
};

}  // namespace platform
