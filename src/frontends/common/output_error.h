// The failure to write one of the front ends' output files.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/atomic_file.h"

namespace frontends {

// Its message names the file and the cause.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Puts the output `file`, written to `out`, in place. Raises OutputError naming the file (and
// the file its link leads to) and the system's reason when that or an earlier write of it failed.
void CommitOutput(platform::AtomicFile& out, const std::filesystem::path& file);

// Raises OutputError for `file` when `out` could not be started or a write to it failed.
void RequireWritable(const platform::AtomicFile& out, const std::filesystem::path& file);

}  // namespace frontends
