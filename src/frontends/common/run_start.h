// Where a run starts: video.dat as the run found it, read into a shared run's start and made
// again from one, so that a replay starts from what the run started from.
#pragma once

#include <filesystem>

#include "frontends/common/shared_run.h"
#include "platform/adapters.h"

namespace frontends {

// The start of a run in `folder` (keys empty): the adapter and aspect its video.dat holds, or,
// where the program cannot open one, the first-run questions on `machine`. Raises RunLinkError
// for a video.dat the program would not take (no adapter code from 1 to 4 and aspect).
SharedRun RunStartIn(const std::filesystem::path& folder, platform::Adapter machine);

// Leaves in `folder` (which exists) the video.dat `run` starts from, or none for the first-run
// questions. Raises RunLinkError when it cannot be written.
void PrepareRunFolder(const SharedRun& run, const std::filesystem::path& folder);

// A temporary folder of its own holding the video.dat `run` starts from, removed with all in it
// when this goes; the user's own video.dat is never read or changed by a replay. A process that
// ends without removing its folder (killed, or its display gone) leaves it to the next replay,
// which removes the folders of replays whose process has ended.
class ReplayFolder {
 public:
  // Raises RunLinkError when the folder or the file cannot be made.
  explicit ReplayFolder(const SharedRun& run);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int ownerLock_ = -1;
};

}  // namespace frontends
