// The screen as a PNG picture.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/screen.h"

namespace platform {

struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Puts the output `file`, written to `out`, in place. Raises OutputError naming the file and the
// system's reason when that or an earlier write of it failed.
void CommitOutput(AtomicFile& out, const std::filesystem::path& file);

// Writes `screenState` to `file` as an 8-bit RGB PNG in the mode's own pixel size, each pixel in
// its palette colour. Raises OutputError (naming the file and the cause) when it cannot be written.
void WriteScreenPng(const ScreenState& screenState, const std::filesystem::path& file);

}  // namespace platform
