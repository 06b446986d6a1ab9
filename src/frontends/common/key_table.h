// The one key table of the front ends: a key press, however a front end's library names it,
// becomes the program's key the same way in the window and in the browser.
#pragma once

#include <optional>
#include <string>

namespace frontends {

// The keys without a character of their own that reach the program.
enum class NamedKey {
  Enter,
  Backspace,
  Tab,
  Escape,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
};

// The key text of `key`: a control character, or the two characters of an extended key.
std::string NamedKeyText(NamedKey key);

struct KeyPress {
  std::optional<NamedKey> named;
  // 'a' to 'z' for a letter key: from the layout where it has Latin letters, else from the
  // key's position.
  std::optional<char> letter;
  bool ctrl = false;
  bool alt = false;
  // AltGr, or Ctrl and Alt together, which type characters on many layouts.
  bool altGr = false;
};

struct KeyDownOutcome {
  // The press decides the key itself (`key`, possibly empty for a combination that gives no
  // key); any text the same press types is to be dropped.
  bool decided = false;
  std::string key;
};

// A named key gives its text whatever the modifiers. Otherwise: AltGr leaves the key to the
// text it types; Ctrl+letter gives 1 to 26, Alt+letter the letter's extended key, Ctrl or Alt
// with any other key no key; a plain key is left to its text.
KeyDownOutcome TranslateKeyPress(const KeyPress& press);

}  // namespace frontends
