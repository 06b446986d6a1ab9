/*
 * Turns the error number an AtomicFile keeps into a thrown OutputError, when committing or
 * earlier.
 */
#include "platform/backends/common/output_error.h"

namespace platform {

void CommitOutput(AtomicFile& out, const std::filesystem::path& file) {
  if (const int error = out.Commit(); error != 0) {
    throw OutputError(WriteFailureMessage(file, error));
  }
}

void RequireWritable(const AtomicFile& out, const std::filesystem::path& file) {
  // Only looks at the kept error; nothing is committed here.
  if (out.error() != 0) throw OutputError(WriteFailureMessage(file, out.error()));
}

}  // namespace platform
