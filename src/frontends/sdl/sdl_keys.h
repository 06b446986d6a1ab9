// Key-down events turned into the program's keys through the common key table. Printable keys
// are left to the text input that follows their key-down, so any keyboard layout and Shift work.
#pragma once

#include <SDL.h>

#include "frontends/common/key_table.h"

namespace frontends {

// Enter, Backspace, Tab and Escape give their control character, Ctrl+letter 1 to 26,
// Alt+letter, the function keys, cursor keys and the keypad without Num Lock their extended
// key. Printable keys and modifiers are not decided here.
KeyDownOutcome TranslateKeyDown(const SDL_Keysym& keysym);

// Alt+Enter, which toggles full screen and is no key.
bool IsFullScreenToggle(const SDL_Keysym& keysym);

// The window's capture keys, which are no keys either: Ctrl+F5 saves a screenshot, Ctrl+F6
// starts and stops a recording (with Alt too they are the system's: a text console on Linux).
enum class CaptureKey { None, Screenshot, Recording, Run };
CaptureKey CaptureKeyOf(const SDL_Keysym& keysym);

}  // namespace frontends
