// PNG files of 8-bit RGB pixels, for every picture the program's tools write.
#pragma once

#include <cstdint>

#include "platform/atomic_file.h"

namespace platform {

// Writes `height` rows of `width` pixels, three bytes (red, green, blue) each, the top row first,
// as a PNG into `out`, for the caller to commit. A failed write shows in out.error(); false when
// libpng failed otherwise.
bool EncodeRgbPng(AtomicFile& out, int width, int height, const std::uint8_t* rgb);

}  // namespace platform
