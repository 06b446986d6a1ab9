/*
 * Commits a finished AtomicFile and throws the first error it kept as an OutputError.
 */
#include "platform/backends/headless/output_file.h"

namespace platform {

void CommitOutput(AtomicFile& out, const std::filesystem::path& file) {
  if (const int error = out.Commit(); error != 0) {
    throw OutputError(WriteFailureMessage(file, error));
  }
}

}  // namespace platform
