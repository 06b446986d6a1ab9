// A file written as the next free number of its kind in a folder: STEM-0001.EXTENSION and so on,
// numbered after the highest already there and never put over an existing file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/atomic_file.h"

namespace frontends {

class NumberedFile {
 public:
  // Makes `folder` when needed and starts the write. Raises OutputError.
  NumberedFile(std::filesystem::path folder, std::string stem, std::string extension);

  // The name the file is to have (a later number if another file takes this one meanwhile).
  std::filesystem::path Name() const;
  platform::AtomicFile& Out() { return *out_; }

  // Puts the written file in place under its number, or the next free one if another file took
  // it meanwhile, and returns its name. Raises OutputError.
  std::filesystem::path Commit();

 private:
  std::filesystem::path folder_;
  std::string stem_;
  std::string extension_;
  int number_ = 0;
  std::optional<platform::AtomicFile> out_;
};

}  // namespace frontends
