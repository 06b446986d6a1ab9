// The screen as a PNG picture.
#pragma once

#include <filesystem>

#include "frontends/captures/scaled_picture.h"
#include "frontends/common/output_error.h"
#include "platform/atomic_file.h"
#include "platform/screen.h"

namespace frontends {

// Writes `screenState` to `file` as an 8-bit RGB PNG in the mode's own pixel size, each pixel in
// its palette colour. Raises OutputError (naming the file and the cause) when it cannot be written.
void WriteScreenPng(const platform::ScreenState& screenState, const std::filesystem::path& file);

// Writes `picture` to `file` likewise.
void WritePicturePng(const Picture& picture, const std::filesystem::path& file);

// Writes `picture` as a PNG into `out`, for the caller to commit; a failed write shows in
// out.error(). Raises OutputError naming `file` when libpng fails otherwise.
void EncodePicturePng(const Picture& picture, platform::AtomicFile& out,
                      const std::filesystem::path& file);

}  // namespace frontends
