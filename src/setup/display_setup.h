// Choosing the graphics adapter and mode, and the display metrics all drawing uses.
#pragma once

namespace setup {

// Switches to the adapter's graphics mode and fills state.displayMetrics.
void SetUpDisplay();

}  // namespace setup
