#include "program/run.h"

#include "platform/errors.h"
#include "platform/text_file.h"
#include "program/main_program.h"

namespace program {
namespace {

// Uninstalls the backend and the frame hooks however the run is left.
class Installation {
 public:
  explicit Installation(platform::Backend& backend) { platform::InstallBackend(&backend); }
  ~Installation() {
    frameHooks = FrameHooks{};
    platform::InstallBackend(nullptr);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;
};

RunEnd EndOf(platform::StopReason reason) {
  return reason == platform::StopReason::FrameLimit ? RunEnd::FrameLimit : RunEnd::KeysUsedUp;
}

}  // namespace

RunOutcome Run(platform::Backend& backend, const RunOptions& options) {
  ResetProgram();
  platform::adapter = options.adapter;
  if (options.workFolder) platform::SetFileDirectory(*options.workFolder);
  Installation installation(backend);

  RunOutcome outcome;
  // A frame begins with whichever hook comes first, so that one cut short before its drawing
  // (an error in the step) still counts.
  bool inFrame = false;
  frameHooks.frameDrawn = [&] {
    if (!inFrame) ++outcome.frames;
    inFrame = true;
    if (options.frameDrawn) options.frameDrawn(outcome.frames);
    if (options.frameLimit && outcome.frames >= *options.frameLimit) {
      throw platform::StopRun{platform::StopReason::FrameLimit};
    }
  };
  frameHooks.frameEnded = [&](std::int64_t idleIterations) {
    if (!inFrame) ++outcome.frames;
    inFrame = false;
    if (options.frameEnded) options.frameEnded(outcome.frames, idleIterations);
  };

  try {
    RunProgram();
  } catch (const platform::EndProgramSignal&) {
    outcome.end = RunEnd::Ended;
  } catch (const platform::StopRun& stop) {
    outcome.end = EndOf(stop.reason);
  }
  try {
    platform::CloseAllFiles();
  } catch (const platform::RuntimeError& error) {
    outcome.closeError = error.code;
  }
  backend.End();
  return outcome;
}

}  // namespace program
