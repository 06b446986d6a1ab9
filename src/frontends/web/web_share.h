// The page's side of shared runs: the link it was opened with, the link of the run so far
// for its "share this run" control, and what it shows while a shared run plays.
//
// What the page provides (web/page/share.js): Module.ondrevi2RunLink, the link it was opened
// with. What it is told: the shared-run event (page_api.h).
#pragma once

#include <optional>
#include <string>

#include "frontends/common/run_tape.h"
#include "frontends/common/shared_run.h"

namespace frontends {

// A shared run's own video.dat lives here, in memory, apart from the visitor's.
inline constexpr char kSharedRunFolder[] = "/shared-run";

// The run of the link the page was opened with; nullopt when there is none or the page was
// told why it is refused.
std::optional<SharedRun> OpenedSharedRun();

// Makes kSharedRunFolder hold the video.dat `run` starts from. Raises RunLinkError.
void PrepareSharedRunFolder(const SharedRun& run);

// The page is told why a shared run is refused.
void TellSharedRunRefused(const std::string& why);

// The page is told that a shared run plays, that it has been played (the keys are the
// visitor's from then on), and that the visitor's own program runs.
void TellSharedRunPlaying();
void TellSharedRunPlayed();
void TellOwnRun();

// The run "share this run" gives from now on: `tape`'s (nullptr: none).
void ShareFrom(const RunTape* tape);

}  // namespace frontends
