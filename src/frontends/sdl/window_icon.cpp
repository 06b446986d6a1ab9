#include "frontends/sdl/window_icon.h"

#include <SDL.h>

#include "frontends/sdl/sdl_handles.h"

namespace frontends {

void SetWindowIcon(SDL_Window* window) {
  // SDL only reads the pixels: the surface borrows them and the window keeps its own copy.
  const SdlSurface icon(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32));
  if (icon == nullptr) return;  // the window works without its icon
  SDL_SetWindowIcon(window, icon.get());
}

}  // namespace frontends
