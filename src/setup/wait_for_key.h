// The plain wait for any key.
#pragma once

namespace setup {

// Returns when a key has arrived, with the key in state.lastKey. Runs as set-up-tools code.
void WaitForKey();

}  // namespace setup
