// The program on a web page (web/index.html). video.dat is kept in the browser; when the
// program has ended, the page offers to start it again, and it starts again without a reload.
// A page opened with a shared run's link plays that run first, from a video.dat of its own in
// memory, then hands the keyboard to the visitor. Beside the picture the page plots how fast the
// pendulums part, in a shared run as in its own, and offers the run's trace.
#include <cstdio>
#include <optional>
#include <string>

#include "app/web_measure.h"
#include "frontends/common/file_mode_mask.h"
#include "frontends/common/key_script.h"
#include "frontends/common/run_replay.h"
#include "frontends/common/run_start.h"
#include "frontends/common/run_tape.h"
#include "frontends/common/shared_run.h"
#include "frontends/web/page_captures.h"
#include "frontends/web/web_backend.h"
#include "frontends/web/web_share.h"
#include "frontends/web/web_storage.h"
#include "platform/adapters.h"
#include "platform/errors.h"
#include "program/run.h"

int main() {
  frontends::AdoptHostFileModeMask();
  frontends::MountStorage();
  std::optional<frontends::SharedRun> shared = frontends::OpenedSharedRun();
  bool askDisplay = false;
  for (;;) {
    if (askDisplay) frontends::ClearStorage();
    try {
      if (shared) frontends::PrepareSharedRunFolder(*shared);
    } catch (const frontends::RunLinkError& error) {
      frontends::TellSharedRunRefused(error.what());
      shared.reset();
    }
    frontends::WebBackend backend(!shared.has_value());
    program::RunOptions options;
    std::optional<frontends::RunReplay> replay;
    std::optional<frontends::RunTape> tape;
    if (shared) {
      options.adapter = platform::Offers(shared->adapter);
      options.workFolder = frontends::kSharedRunFolder;
      replay.emplace(backend, frontends::ParseKeyScript(shared->keys), [&tape] {
        tape->Live();
        frontends::TellSharedRunPlayed();
      });
      tape.emplace(*replay, *shared, true);
      frontends::TellSharedRunPlaying();
    } else {
      frontends::TellOwnRun();
      options.workFolder = frontends::kStorageFolder;
      // The page offers every mode: its first run asks as on a VGA.
      try {
        tape.emplace(backend,
                     frontends::RunStartIn(frontends::kStorageFolder, platform::Adapter::Vga));
      } catch (const frontends::RunLinkError& error) {
        tape.emplace(backend, std::string(error.what()));
      }
    }
    frontends::ShareFrom(&*tape);
    app::FeedThePage(options);
    frontends::PageCaptures captures(*tape);
    const program::RunOutcome outcome = program::Run(captures, options);
    if (outcome.closeError) {
      std::fprintf(stderr, "ondrevi2: %s\n",
                   std::string(platform::ErrorMessage(*outcome.closeError)).c_str());
    }
    askDisplay = false;
    if (backend.Requested() == frontends::PageRequest::None) {
      askDisplay = frontends::AwaitStartAgain();
    }
    frontends::ShareFrom(nullptr);
    switch (backend.Requested()) {
      case frontends::PageRequest::WatchAgain:
        break;
      case frontends::PageRequest::AskDisplayAgain:
        askDisplay = true;
        shared.reset();
        break;
      case frontends::PageRequest::LeaveSharedRun:
      case frontends::PageRequest::None:
        shared.reset();
        break;
    }
  }
}
