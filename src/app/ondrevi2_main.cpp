// The program in a window. It takes no option that changes what it does: video.dat in the
// current folder is its only configuration; --run replays a shared run first (from a video.dat
// of its own), saying so in the title, and then goes on live, at the run's end or when the
// user asks; --help and --version print and exit.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/info_options.h"
#include "app/window_usage.h"
#include "frontends/common/key_script.h"
#include "frontends/common/run_replay.h"
#include "frontends/common/run_start.h"
#include "frontends/common/run_tape.h"
#include "frontends/common/shared_run.h"
#include "frontends/sdl/captures_folder.h"
#include "frontends/sdl/sdl_backend.h"
#include "platform/adapters.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "program/run.h"

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "ondrevi2: %s\nTry 'ondrevi2 --help'.\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = app::PrintInfoAsked(argc, argv, "ondrevi2", app::WindowUsage()))
    return *status;
  std::optional<std::string> runArgument;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--run" || argument.starts_with("--run=")) {
      if (runArgument) return UsageError("option --run given more than once");
      if (argument != "--run") {
        runArgument = argument.substr(6);
      } else if (i + 1 < argc) {
        runArgument = argv[++i];
      } else {
        return UsageError("option --run needs a value");
      }
      if (runArgument->empty()) return UsageError("option --run needs a non-empty value");
    } else if (argument.starts_with("-")) {
      return UsageError("unknown option " + argument);
    } else {
      return UsageError("unexpected argument \"" + argument + "\"");
    }
  }

  std::optional<frontends::SharedRun> shared;
  try {
    if (runArgument) shared = frontends::ReadRunArgument(*runArgument);
  } catch (const frontends::RunLinkError& error) {
    return UsageError(std::string("--run: ") + error.what());
  }
  std::optional<frontends::ReplayFolder> replayFolder;
  try {
    if (shared) replayFolder.emplace(*shared);
  } catch (const frontends::RunLinkError& error) {
    std::fprintf(stderr, "ondrevi2: %s\n", error.what());
    return 1;
  }

  std::optional<frontends::RunTape> tape;
  std::unique_ptr<frontends::ProgramWindow> window;
  try {
    window = frontends::MakeSdlBackend(frontends::WindowCapturesFolder(),
                                       [&tape] { return tape->Link(); });
  } catch (const frontends::NoDisplayError& failure) {
    std::fprintf(stderr, "ondrevi2: %s; ondrevi2-headless runs without one\n", failure.what());
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ondrevi2: cannot open the window: %s\n", failure.what());
    return 1;
  }

  program::RunOptions options;
  std::optional<frontends::RunReplay> replay;
  if (shared) {
    options.adapter = platform::Offers(shared->adapter);
    options.workFolder = replayFolder->Path();
    // A key during the replay offers to leave it; Enter then goes live at once.
    replay.emplace(
        *window, frontends::ParseKeyScript(shared->keys),
        [&tape, &window] {
          tape->Live();
          window->ShowLive();
        },
        [&window] { window->OfferLeavingReplay(); });
    tape.emplace(*replay, *shared, true);
    window->ShowReplaying();
  } else {
    // The window offers every mode: its first run asks as on a VGA.
    try {
      tape.emplace(*window, frontends::RunStartIn(".", platform::Adapter::Vga));
    } catch (const frontends::RunLinkError& error) {
      tape.emplace(*window, std::string(error.what()));
    }
  }
  const program::RunOutcome outcome = program::Run(*tape, options);
  if (outcome.closeError) {
    std::fprintf(stderr, "ondrevi2: %s\n",
                 std::string(platform::ErrorMessage(*outcome.closeError)).c_str());
  }
  return 0;
}
