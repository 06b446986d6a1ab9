/*
 * Sorts SDL key-downs into window commands and keys for the program. The backend asks
 * IsFullScreenToggle first, then CaptureKeyOf, and passes on to TranslateKeyDown only what neither
 * claims. That function gathers the key's name, letter and modifiers into a KeyPress, and
 * TranslateKeyPress decides what it yields. Nothing is remembered between events: each answer
 * depends on the given keysym alone.
 */
#include "frontends/sdl/sdl_keys.h"

#include <optional>

namespace frontends {
namespace {

std::optional<NamedKey> NamedKeyOf(SDL_Keycode sym) {
  // SDL numbers F1 to F12 in sequence, and the cast relies on NamedKey doing the same: F5 is 4
  // past F1 in both.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + static_cast<int>(sym - SDLK_F1));
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return NamedKey::Enter;
    case SDLK_BACKSPACE:
      return NamedKey::Backspace;
    case SDLK_TAB:
      return NamedKey::Tab;
    case SDLK_ESCAPE:
      return NamedKey::Escape;
    case SDLK_HOME:
      return NamedKey::Home;
    case SDLK_UP:
      return NamedKey::Up;
    case SDLK_PAGEUP:
      return NamedKey::PageUp;
    case SDLK_LEFT:
      return NamedKey::Left;
    case SDLK_RIGHT:
      return NamedKey::Right;
    case SDLK_END:
      return NamedKey::End;
    case SDLK_DOWN:
      return NamedKey::Down;
    case SDLK_PAGEDOWN:
      return NamedKey::PageDown;
    case SDLK_INSERT:
      return NamedKey::Insert;
    case SDLK_DELETE:
      return NamedKey::Delete;
    default:
      return std::nullopt;
  }
}

// The keypad's second meaning, which it has while Num Lock is off.
std::optional<NamedKey> KeypadNamedKey(SDL_Scancode scancode) {
  // The scancode is tested because SDL gives a keypad key the same keycode whether Num Lock is on
  // or off. Keypad 5 has no second meaning here.
  switch (scancode) {
    case SDL_SCANCODE_KP_7:
      return NamedKey::Home;
    case SDL_SCANCODE_KP_8:
      return NamedKey::Up;
    case SDL_SCANCODE_KP_9:
      return NamedKey::PageUp;
    case SDL_SCANCODE_KP_4:
      return NamedKey::Left;
    case SDL_SCANCODE_KP_6:
      return NamedKey::Right;
    case SDL_SCANCODE_KP_1:
      return NamedKey::End;
    case SDL_SCANCODE_KP_2:
      return NamedKey::Down;
    case SDL_SCANCODE_KP_3:
      return NamedKey::PageDown;
    case SDL_SCANCODE_KP_0:
      return NamedKey::Insert;
    case SDL_SCANCODE_KP_PERIOD:
      return NamedKey::Delete;
    default:
      return std::nullopt;
  }
}

// The letter of a letter key: from the layout where it has Latin letters, else from the key's
// position.
std::optional<char> LetterOf(const SDL_Keysym& keysym) {
  // On a French layout the key in the Q position has the keycode of a, so it counts as 'a'. A
  // Cyrillic keycode is outside the range, so there the C position gives 'c'. The result is lower
  // case even with Shift.
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return static_cast<char>('a' + (keysym.sym - SDLK_a));
  }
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
  if (IsModifier(keysym.sym)) return {};
  KeyPress press;
  press.named = NamedKeyOf(keysym.sym);
  // With Num Lock on, keypad 8 stays unnamed here; with it off, it becomes Up.
  if (!press.named && (keysym.mod & KMOD_NUM) == 0) press.named = KeypadNamedKey(keysym.scancode);
  press.letter = LetterOf(keysym);
  // KMOD_CTRL and KMOD_ALT cover the left and right keys alike. When both are down, altGr is set
  // in addition to ctrl and alt, not in their place.
  press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
  press.alt = (keysym.mod & KMOD_ALT) != 0;
  // AltGr is reported as Mode, or as Ctrl+Alt on some systems.
  press.altGr = (keysym.mod & KMOD_MODE) != 0 || (press.ctrl && press.alt);
  return TranslateKeyPress(press);
}

bool IsFullScreenToggle(const SDL_Keysym& keysym) {
  // Ctrl must be up, so AltGr+Enter does not toggle where AltGr arrives as Ctrl+Alt. Shift makes
  // no difference.
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) &&
         (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_CTRL) == 0;
}

CaptureKey CaptureKeyOf(const SDL_Keysym& keysym) {
  // With Alt also down, Ctrl+F5 is no capture and goes on to TranslateKeyDown as a named key.
  if ((keysym.mod & KMOD_CTRL) == 0 || (keysym.mod & KMOD_ALT) != 0) return CaptureKey::None;
  if (keysym.sym == SDLK_F5) return CaptureKey::Screenshot;
  if (keysym.sym == SDLK_F6) return CaptureKey::Recording;
  if (keysym.sym == SDLK_F7) return CaptureKey::Run;
  return CaptureKey::None;
}

}  // namespace frontends
