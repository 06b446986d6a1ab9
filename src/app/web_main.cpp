// The program on a web page (web/index.html). video.dat is kept in the browser; when the
// program has ended, the page offers to start it again, and it starts again without a reload.
// Beside the picture the page plots how fast the pendulums part and offers the run's trace.
#include <cstdio>
#include <string>

#include "app/web_measure.h"
#include "frontends/common/file_mode_mask.h"
#include "frontends/web/web_backend.h"
#include "frontends/web/web_storage.h"
#include "platform/errors.h"
#include "program/run.h"

int main() {
  frontends::AdoptHostFileModeMask();
  frontends::MountStorage();
  bool askDisplay = false;
  for (;;) {
    if (askDisplay) frontends::ClearStorage();
    frontends::WebBackend backend;
    program::RunOptions options;
    options.workFolder = frontends::kStorageFolder;
    app::FeedThePage(options);
    const program::RunOutcome outcome = program::Run(backend, options);
    if (outcome.closeError) {
      std::fprintf(stderr, "ondrevi2: %s\n",
                   std::string(platform::ErrorMessage(*outcome.closeError)).c_str());
    }
    askDisplay = backend.DisplayToBeAskedAgain() || frontends::AwaitStartAgain();
  }
}
