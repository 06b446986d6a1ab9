/*
 * Carries shared runs between the page and the program. On the way in, the page's link is copied
 * out of JavaScript and parsed, and a refusal goes back to the page as a message. On the way out,
 * the page asks for a link to the tape last given to ShareFrom. The page's two requests during a
 * shared run go to the current backend, which ends the run.
 */
#include "frontends/web/web_share.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "frontends/common/run_start.h"
#include "frontends/web/web_backend.h"

// JavaScript, kept as written.
// clang-format off
EM_JS(int, PageRunLinkSize, (), {
  return lengthBytesUTF8(Module.ondrevi2RunLink || "") + 1;
});

EM_JS(void, PageRunLink, (char* text, int size), {
  stringToUTF8(Module.ondrevi2RunLink || "", text, size);
});

EM_JS(void, PageSharedRunRefused, (const char* message), {
  if (Module.sharedRunRefused) Module.sharedRunRefused(UTF8ToString(message));
});

EM_JS(void, PageSharedRunPlaying, (), {
  if (Module.sharedRunPlaying) Module.sharedRunPlaying();
});

EM_JS(void, PageSharedRunPlayed, (), {
  if (Module.sharedRunPlayed) Module.sharedRunPlayed();
});

EM_JS(void, PageOwnRun, (), {
  if (Module.ownRun) Module.ownRun();
});
// clang-format on

namespace frontends {
namespace {

// Borrowed, not owned: the tape must outlive its use here, so call ShareFrom(nullptr) or pass
// another tape before destroying it.
const RunTape* sharedTape = nullptr;

}  // namespace

std::optional<SharedRun> OpenedSharedRun() {
  // The size counts the terminating zero that stringToUTF8 writes, and the resize below cuts it
  // off. A link of 9 bytes gives 10, then 9; no link gives 1, then an empty string.
  std::string link(static_cast<std::size_t>(PageRunLinkSize()), '\0');
  PageRunLink(link.data(), static_cast<int>(link.size()));
  link.resize(link.size() - 1);
  if (link.empty()) return std::nullopt;
  try {
    return ParseRunLink(link);
  } catch (const RunLinkError& error) {
    TellSharedRunRefused(error.what());
  }
  return std::nullopt;
}

void PrepareSharedRunFolder(const SharedRun& run) {
  std::error_code error;
  // A folder left from an earlier run is no error here, so watching again works; a real failure
  // becomes the RunLinkError callers expect.
  std::filesystem::create_directories(kSharedRunFolder, error);
  if (error) throw RunLinkError(std::string("cannot make ") + kSharedRunFolder);
  PrepareRunFolder(run, kSharedRunFolder);
}

void TellSharedRunRefused(const std::string& why) {
  PageSharedRunRefused(why.c_str());
}

void TellSharedRunPlaying() {
  PageSharedRunPlaying();
}

void TellSharedRunPlayed() {
  PageSharedRunPlayed();
}

void TellOwnRun() {
  PageOwnRun();
}

void ShareFrom(const RunTape* tape) {
  sharedTape = tape;
}

}  // namespace frontends

// Called by the page's "share this run": the fragment of the run so far ("#run=..."), or "!"
// and why it cannot be shared.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_run_link() {
  // Static, so that the returned pointer outlives the call; the next call overwrites the text, so
  // the page must copy it first.
  static std::string link;
  if (frontends::sharedTape == nullptr) {
    link = "!the program has not started yet";
    return link.c_str();
  }
  try {
    link = frontends::sharedTape->Link();
  } catch (const frontends::RunLinkError& error) {
    link = std::string("!") + error.what();
  }
  return link.c_str();
}

// Called by the page's line of a shared run: "watch again" and "leave".
extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_watch_again() {
  // Without a current backend the click does nothing. Otherwise Request also wakes a program
  // sleeping for a key, so the run ends without waiting for one.
  if (auto* backend = frontends::WebBackend::Current()) {
    backend->Request(frontends::PageRequest::WatchAgain);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_leave_shared_run() {
  if (auto* backend = frontends::WebBackend::Current()) {
    backend->Request(frontends::PageRequest::LeaveSharedRun);
  }
}
