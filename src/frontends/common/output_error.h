// The failure to write one of the front ends' output files.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/atomic_file.h"

namespace frontends {

// Its message names the file and the cause; the cause alone is told apart too, for where there
// is room for no more (a window's title).
struct OutputError : std::runtime_error {
  OutputError(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// Puts the output `file`, written to `out`, in place. Raises OutputError naming the file (and
// the file its link leads to) and the system's reason when that or an earlier write of it failed.
void CommitOutput(platform::AtomicFile& out, const std::filesystem::path& file);

// Raises OutputError for `file` when `out` could not be started or a write to it failed.
void RequireWritable(const platform::AtomicFile& out, const std::filesystem::path& file);

}  // namespace frontends
