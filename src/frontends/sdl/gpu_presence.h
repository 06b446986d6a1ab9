// Whether the window's display can draw through a graphics processor.
#pragma once

struct SDL_Window;

namespace frontends {

// False only where it is certain that OpenGL would be a software rasteriser: an X server that
// offers none of the direct-rendering extensions (DRI2, DRI3) nor NVIDIA's own GLX, as under
// Xvfb. Anywhere else (Wayland, other systems) the answer is true.
bool DisplayHasGpu(SDL_Window* window);

}  // namespace frontends
