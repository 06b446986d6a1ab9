// The program in a window. It has no options: video.dat in the current folder is its only
// configuration.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/errors.h"
#include "platform/text_file.h"
#include "simulation/main_program.h"

int main() {
  std::unique_ptr<platform::Backend> backend;
  try {
    backend = platform::MakeSdlBackend();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "ondrevi2: cannot open the window: %s\n", failure.what());
    return 1;
  }
  platform::InstallBackend(backend.get());
  try {
    simulation::RunProgram();
  } catch (const platform::EndProgramSignal&) {
  }
  try {
    platform::CloseAllFiles();
  } catch (const platform::RuntimeError& error) {
    std::fprintf(stderr, "ondrevi2: %s\n", std::string(platform::ErrorMessage(error.code)).c_str());
  }
  backend->End();
  return 0;
}
