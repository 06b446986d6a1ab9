// The page's keydown events turned into the program's keys. Printable characters come from
// KeyboardEvent.key, so every layout types what its keys show; the keys without a character go
// through the common key table, as in the window. The browser keeps the shortcuts its users
// rely on, and every key that gives the program nothing.
#pragma once

#include <string>
#include <string_view>

namespace frontends {

// A keydown event as the page sees it.
struct PageKeyDown {
  std::string_view key;   // KeyboardEvent.key: the character typed, or the key's name
  std::string_view code;  // KeyboardEvent.code: the key's position ("KeyA")
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool meta = false;
  bool repeat = false;
};

struct PageKeyOutcome {
  // The page takes the event (the browser does nothing more with it).
  bool taken = false;
  bool toggleFullScreen = false;
  // The program's key text; "" for none.
  std::string key;
};

// Left to the browser: anything with Meta (Command), reload (F5, Ctrl+R), closing the tab
// (Ctrl+W, Ctrl+F4), its full screen key (F11) and developer tools (F12, Ctrl+Shift+I, J, C),
// and presses that give the program no key (modifiers alone, Ctrl with a digit, dead keys).
// Alt+Enter toggles full screen (not repeated while held) and is no key.
PageKeyOutcome TranslatePageKeyDown(const PageKeyDown& event);

}  // namespace frontends
