// Reading the start of a small file (a run's link, video.dat) without iostreams, which would
// add a good part to the WebAssembly module.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace frontends {

// Up to `limit` bytes from the start of `file`; nullopt when it is no regular file or cannot be
// read.
std::optional<std::string> FilePrefix(const std::filesystem::path& file, std::size_t limit);

}  // namespace frontends
