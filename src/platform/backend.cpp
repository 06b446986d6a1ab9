#include "platform/backend.h"

#include <cstdlib>

namespace platform {
namespace {
Backend* installed = nullptr;
}

void InstallBackend(Backend* backend) {
  installed = backend;
}

Backend& CurrentBackend() {
  if (installed == nullptr) std::abort();  // a main always installs one before the program runs
  return *installed;
}

bool NoteFileWritten() {
  return installed == nullptr || installed->FileWritten();
}

}  // namespace platform
