// The program in a real window.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/backend.h"

namespace platform {

// Opens the window (see SdlPresenter). Throws std::runtime_error when the video system, the
// window or its renderer cannot be had. Once the window is closed (or the process gets SIGTERM
// or SIGINT), PollKey, DropTypedAhead and Idle throw EndProgramSignal. Alt+Enter toggles full
// screen and is no key; nor are Ctrl+F5 and Ctrl+F6, which save the picture shown (as 2 x 640 x
// 480) and start and stop a recording of it into `capturesFolder` (see CaptureThread).
std::unique_ptr<Backend> MakeSdlBackend(const std::filesystem::path& capturesFolder);

}  // namespace platform
