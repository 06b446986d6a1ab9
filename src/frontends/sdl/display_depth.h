// Whether the window's display has the colours the window draws with.
#pragma once

struct SDL_Window;

namespace frontends {

// SDL's renderers draw only in direct colour, which an 8-bit display (a palette of 256 colours)
// does not offer. Throws std::runtime_error saying so where `window`'s display has fewer than
// 15 bits a pixel; a display whose depth cannot be told is taken as it is.
void RequireColourDisplay(SDL_Window* window);

}  // namespace frontends
