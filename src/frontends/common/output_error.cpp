/*
 * Turns the error number kept by an AtomicFile into an OutputError, whose message comes from the
 * file, the error and the target, and whose reason is the bare strerror text.
 */
#include "frontends/common/output_error.h"

#include <cstring>

namespace frontends {

void CommitOutput(platform::AtomicFile& out, const std::filesystem::path& file) {
  if (const int error = out.Commit(); error != 0) {
    throw OutputError(platform::WriteFailureMessage(file, error, out.target()),
                      std::strerror(error));
  }
}

void RequireWritable(const platform::AtomicFile& out, const std::filesystem::path& file) {
  if (out.error() != 0) {
    throw OutputError(platform::WriteFailureMessage(file, out.error(), out.target()),
                      std::strerror(out.error()));
  }
}

}  // namespace frontends
