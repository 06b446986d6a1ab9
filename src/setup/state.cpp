/*
 * Defines the one SetupState the set-up tools share, zero and empty at first.
 */
#include "setup/state.h"

namespace setup {
SetupState state;
}
