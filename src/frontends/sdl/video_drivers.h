// Which of SDL's video drivers the window may be opened on.
#pragma once

namespace frontends {

// Starts SDL's video on the first of its drivers that reaches a display, never on one of its
// stand-ins that show nothing (offscreen, dummy, evdev). A driver named in SDL_VIDEODRIVER is
// the user's choice and is tried alone. False where no display could be reached.
bool StartVideoOnADisplay();

}  // namespace frontends
