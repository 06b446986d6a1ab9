// Choosing the graphics adapter and mode, and the display metrics all drawing uses.
//
// video.dat, in the working directory, remembers the adapter code and the aspect. When it can
// be read nothing is asked. Otherwise the adapter is probed by trying modes from the best down,
// the user confirms or corrects the result, the aspect is calibrated and the file written.
#pragma once

namespace setup {

// Switches to the adapter's graphics mode with its text size and fills
// state.displayMetrics. Installs ModeProbeHandler for the set-up tools. May end the program:
// "N" in the Hercules dialog, Ctrl-C in a field, an unrecoverable error.
void SetUpDisplay();

// The set-up tools' error handler: a failed mode switch becomes the next lower try, a failed
// open of video.dat the status "bad", anything else a fatal stop.
void ModeProbeHandler();

}  // namespace setup
