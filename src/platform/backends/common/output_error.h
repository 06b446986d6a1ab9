// The failure to write one of the front ends' output files.
#pragma once

#include <stdexcept>

namespace platform {

// Its message names the file and the cause.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace platform
