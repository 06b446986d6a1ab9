/*
 * Sorts SDL key presses into key strings for the program, presses that are used up without giving
 * a key, and presses left to the text input. TranslateKeyDown tries its cases in a fixed order:
 * modifiers, the four control keys, extended keys, the keypad, then Ctrl and Alt with letters. The
 * earlier cases win whatever modifiers are held. The other two public functions test single
 * combinations on their own and keep no state, so a caller may ask them in any order.
 */
#include "platform/backends/sdl/sdl_keys.h"

#include <optional>
#include <utility>

#include "platform/keys.h"

namespace platform {
namespace {

KeyDownOutcome Key(std::string key) {
  return {true, std::move(key)};
}
KeyDownOutcome Key(char code) {
  return {true, std::string(1, code)};
}
// The flag is set but the string is empty: the press is dealt with, unlike the default outcome {},
// which leaves it open.
KeyDownOutcome NoKey() {
  return {true, {}};
}

std::optional<int> ExtendedScanCode(SDL_Keycode sym) {
  // SDL numbers F1 to F10 in sequence, so F5 gives kScanF1 + 4. F11 and F12 have constants of
  // their own.
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return kScanF1 + static_cast<int>(sym - SDLK_F1);
  switch (sym) {
    case SDLK_F11:
      return kScanF11;
    case SDLK_F12:
      return kScanF12;
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPageUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPageDown;
    case SDLK_INSERT:
      return kScanInsert;
    case SDLK_DELETE:
      return kScanDelete;
    default:
      return std::nullopt;
  }
}

// The keypad's second meaning, which it has while Num Lock is off.
std::optional<int> KeypadScanCode(SDL_Scancode scancode) {
  // Keypad 5 has no entry, so it falls through to the later checks.
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return kScanHome;
    case SDL_SCANCODE_KP_8:
      return kScanUp;
    case SDL_SCANCODE_KP_9:
      return kScanPageUp;
    case SDL_SCANCODE_KP_4:
      return kScanLeft;
    case SDL_SCANCODE_KP_6:
      return kScanRight;
    case SDL_SCANCODE_KP_1:
      return kScanEnd;
    case SDL_SCANCODE_KP_2:
      return kScanDown;
    case SDL_SCANCODE_KP_3:
      return kScanPageDown;
    case SDL_SCANCODE_KP_0:
      return kScanInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return kScanDelete;
    default:
      return std::nullopt;
  }
}

// The letter of a letter key: from the layout where it has Latin letters, else from the key's
// position.
std::optional<char> LetterOf(const SDL_Keysym& keysym) {
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return static_cast<char>('a' + (keysym.sym - SDLK_a));
  }
  // Reached when the layout gives no Latin letter: on a Cyrillic layout the key in the C position
  // still gives 'c', so Ctrl+C keeps working.
  if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (keysym.scancode - SDL_SCANCODE_A));
  }
  return std::nullopt;
}

bool IsModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyDownOutcome TranslateKeyDown(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  // Must come first: pressing Ctrl alone already sets KMOD_CTRL and would otherwise end in NoKey.
  if (IsModifier(sym)) return {};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(kEnter);
    case SDLK_BACKSPACE:
      return Key(kBackspace);
    case SDLK_TAB:
      return Key(kTab);
    case SDLK_ESCAPE:
      return Key(kEscape);
    default:
      break;
  }
  if (const auto scan = ExtendedScanCode(sym)) return Key(ExtendedKey(*scan));
  // With Num Lock on, keypad digits skip this and, without Ctrl or Alt, are left to the text
  // input.
  if ((keysym.mod & KMOD_NUM) == 0) {
    if (const auto scan = KeypadScanCode(keysym.scancode)) return Key(ExtendedKey(*scan));
  }

  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  // AltGr (reported as Mode, or as Ctrl+Alt on some systems) types characters: leave it to
  // the text input.
  if ((keysym.mod & KMOD_MODE) != 0 || (ctrl && alt)) return {};
  if (ctrl) {
    // Ctrl+A to Ctrl+Z become codes 1 to 26: 'c' - 'a' + 1 = 3.
    if (const auto letter = LetterOf(keysym)) return Key(static_cast<char>(*letter - 'a' + 1));
    return NoKey();
  }
  if (alt) {
    if (const auto letter = LetterOf(keysym)) return Key(ExtendedKey(*LetterScanCode(*letter)));
    return NoKey();
  }
  return {};
}

// TranslateKeyDown returns kEnter for this same press, so a caller that wants only the toggle has
// to ask here first.
bool IsFullScreenToggle(const SDL_Keysym& keysym) {
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) &&
         (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_CTRL) == 0;
}

// Alt rules a capture out, which keeps AltGr reported as Ctrl+Alt from triggering one.
CaptureKey CaptureKeyOf(const SDL_Keysym& keysym) {
  if ((keysym.mod & KMOD_CTRL) == 0 || (keysym.mod & KMOD_ALT) != 0) return CaptureKey::None;
  if (keysym.sym == SDLK_F5) return CaptureKey::Screenshot;
  if (keysym.sym == SDLK_F6) return CaptureKey::Recording;
  return CaptureKey::None;
}

}  // namespace platform
