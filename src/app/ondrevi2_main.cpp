// The program in a window. It has no options: video.dat in the current folder is its only
// configuration.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/errors.h"
#include "program/run.h"

int main() {
  std::unique_ptr<platform::Backend> backend;
  try {
    // Screenshots and recordings go to a folder beside video.dat.
    backend = platform::MakeSdlBackend(std::filesystem::absolute("captures"));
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
