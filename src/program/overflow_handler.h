// The program's error handler: tells the user, then ends the program or asks for new
// parameters and restarts the simulation.
#pragma once

namespace program {

// Installed at start-up for the whole run. Leaves by EndProgram or by resuming at the top of
// the restart loop.
void OverflowHandler();

}  // namespace program
