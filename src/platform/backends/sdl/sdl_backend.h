// The program in a real window.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

// Opens the window (see SdlPresenter). Throws std::runtime_error when the video system, the
// window or its renderer cannot be had. Once the window is closed (or the process gets SIGTERM
// or SIGINT), PollKey, DropTypedAhead and Idle throw EndProgramSignal. Alt+Enter toggles full
// screen and is no key.
std::unique_ptr<Backend> MakeSdlBackend();

}  // namespace platform
