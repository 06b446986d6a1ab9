// The program in a window. It takes no option that changes what it does: video.dat in the
// current folder is its only configuration; --help and --version print and exit.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/info_options.h"
#include "app/window_usage.h"
#include "frontends/sdl/captures_folder.h"
#include "frontends/sdl/sdl_backend.h"
#include "platform/backend.h"
#include "platform/errors.h"
#include "program/run.h"

int main(int argc, char** argv) {
  if (const auto status = app::PrintInfoAsked(argc, argv, "ondrevi2", app::WindowUsage()))
    return *status;
  if (argc > 1) {
    const std::string argument = argv[1];
    if (argument.starts_with("-")) {
      std::fprintf(stderr, "ondrevi2: unknown option %s\n", argument.c_str());
    } else {
      std::fprintf(stderr, "ondrevi2: unexpected argument \"%s\"\n", argument.c_str());
    }
    std::fprintf(stderr, "Try 'ondrevi2 --help'.\n");
    return 2;
  }

  std::unique_ptr<platform::Backend> backend;
  try {
    backend = frontends::MakeSdlBackend(frontends::WindowCapturesFolder());
  } catch (const frontends::NoDisplayError& failure) {
    std::fprintf(stderr, "ondrevi2: %s; ondrevi2-headless runs without one\n", failure.what());
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ondrevi2: cannot open the window: %s\n", failure.what());
    return 1;
  }
  const program::RunOutcome outcome = program::Run(*backend, program::RunOptions{});
  if (outcome.closeError) {
    std::fprintf(stderr, "ondrevi2: %s\n",
                 std::string(platform::ErrorMessage(*outcome.closeError)).c_str());
  }
  return 0;
}
