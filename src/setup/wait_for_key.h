// The plain wait for any key.
#pragma once

#include "platform/keyboard.h"

namespace setup {

// Returns when a key has arrived, with the key in state.lastKey. Runs as set-up-tools code.
// `question` says what the wait asks for (any key, unless the caller knows better).
void WaitForKey(platform::KeyQuestion question = platform::KeyQuestion::kAnyKey);

}  // namespace setup
