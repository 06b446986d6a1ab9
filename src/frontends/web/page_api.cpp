// What every part of the contract shares: events on the page's document (page_events.js, in
// ondrevi2.js by --pre-js, dispatches them), and the one reason for a failure.
#include "frontends/web/page_api.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/shown_screen.h"

// JavaScript, kept as written.
// clang-format off
EM_JS(void, TellByName, (const char* type), {
  ondrevi2Tell(UTF8ToString(type), null, false);
});
// clang-format on

namespace frontends {
namespace {
std::string failure;
}

void TellThePage(const char* type) {
  TellByName(type);
}

void FailForThePage(std::string reason) {
  failure = std::move(reason);
}

}  // namespace frontends

extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_error() {
  return frontends::failure.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int ondrevi2_program_state() {
  return static_cast<int>(platform::ScreenShown()) * 256 +
         static_cast<int>(platform::AskedQuestion());
}

extern "C" EMSCRIPTEN_KEEPALIVE int ondrevi2_screen_colours() {
  return platform::screen.mode == platform::kStartTextMode ? 0 : platform::screen.colours;
}
