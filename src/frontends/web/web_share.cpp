/*
 * Carries shared runs between the page's JavaScript and the C++ program. The link the page was
 * opened with is copied into a string and parsed, and states go back to the page through
 * TellSharedRun, where only a refusal has a message. The exported functions at the end are calls
 * from the page: one builds a link from the tape last given to ShareFrom, the others leave a
 * request with the current backend.
 */
#include "frontends/web/web_share.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "frontends/common/run_start.h"
#include "frontends/web/page_api.h"
#include "frontends/web/web_backend.h"

// JavaScript, kept as written.
// clang-format off
EM_JS(int, PageRunLinkSize, (), {
  return lengthBytesUTF8(Module.ondrevi2RunLink || "") + 1;
});

EM_JS(void, PageRunLink, (char* text, int size), {
  stringToUTF8(Module.ondrevi2RunLink || "", text, size);
});

// The shared-run event: `state`, and for a refusal the `message`.
EM_JS(void, TellSharedRun, (const char* type, const char* state, const char* message), {
  ondrevi2Tell(UTF8ToString(type),
               {state: UTF8ToString(state), message: message ? UTF8ToString(message) : undefined},
               false);
});
// clang-format on

namespace frontends {
namespace {

// Borrowed, not owned: the tape must outlive its use here, or ShareFrom(nullptr) must come first.
const RunTape* sharedTape = nullptr;

}  // namespace

std::optional<SharedRun> OpenedSharedRun() {
  // The size counts UTF-8 bytes plus the terminating zero stringToUTF8 writes: a 40-byte link
  // gives 41, cut back to 40 below. No link gives 1, then an empty string.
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
  // A folder that already exists sets no error, so a run can be prepared repeatedly.
  std::filesystem::create_directories(kSharedRunFolder, error);
  if (error) throw RunLinkError(std::string("cannot make ") + kSharedRunFolder);
  PrepareRunFolder(run, kSharedRunFolder);
}

void TellSharedRunRefused(const std::string& why) {
  TellSharedRun(page_event::kSharedRun, "refused", why.c_str());
}

void TellSharedRunPlaying() {
  TellSharedRun(page_event::kSharedRun, "playing", nullptr);
}

void TellSharedRunPlayed() {
  TellSharedRun(page_event::kSharedRun, "played", nullptr);
}

void TellOwnRun() {
  TellSharedRun(page_event::kSharedRun, "own", nullptr);
}

void ShareFrom(const RunTape* tape) {
  sharedTape = tape;
}

}  // namespace frontends

extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_run_link() {
  // Static so that the returned pointer outlasts the call; the next successful call overwrites the
  // text.
  static std::string link;
  if (frontends::sharedTape == nullptr) {
    frontends::FailForThePage("the program has not started yet");
    return nullptr;
  }
  try {
    link = frontends::sharedTape->Link();
  } catch (const frontends::RunLinkError& error) {
    frontends::FailForThePage(error.what());
    return nullptr;
  }
  return link.c_str();
}

// The request also wakes a program asleep waiting for a key, which then throws EndProgramSignal.
// Without a current backend nothing happens.
extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_watch_again() {
  if (auto* backend = frontends::WebBackend::Current()) {
    backend->Request(frontends::PageRequest::WatchAgain);
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_leave_shared_run() {
  if (auto* backend = frontends::WebBackend::Current()) {
    backend->Request(frontends::PageRequest::LeaveSharedRun);
  }
}
