// The outputs of a headless run (trace, screen text, picture), written as video.dat is: the name
// holds the earlier file or the complete new one.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/atomic_file.h"

namespace platform {

struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Puts the output `file`, written to `out`, in place. Raises OutputError naming the file and the
// system's reason when that or an earlier write of it failed.
void CommitOutput(AtomicFile& out, const std::filesystem::path& file);

}  // namespace platform
