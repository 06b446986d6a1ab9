// The program on a web page (web/index.html). video.dat is kept in the browser; when the
// program has ended, the page offers to start it again, and it starts again without a reload.
#include <cstdio>
#include <string>

#include "platform/backends/common/file_mode_mask.h"
#include "platform/backends/web/web_backend.h"
#include "platform/backends/web/web_storage.h"
#include "platform/errors.h"
#include "program/run.h"

int main() {
  platform::AdoptHostFileModeMask();
  platform::MountStorage();
  bool askDisplay = false;
  for (;;) {
    if (askDisplay) platform::ClearStorage();
    platform::WebBackend backend;
    program::RunOptions options;
    options.workFolder = platform::kStorageFolder;
    const program::RunOutcome outcome = program::Run(backend, options);
    if (outcome.closeError) {
      std::fprintf(stderr, "ondrevi2: %s\n",
                   std::string(platform::ErrorMessage(*outcome.closeError)).c_str());
    }
    askDisplay = backend.DisplayToBeAskedAgain() || platform::AwaitStartAgain();
  }
}
