// SDL knows no pixel format for an 8-bit X visual (nor for a 30-bit one), so there the depth is
// asked of the X server.
#include "frontends/sdl/display_depth.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace frontends {
namespace {

// Direct colour of 5 bits a primary, the least SDL's renderers draw in.
constexpr int kLeastDepth = 15;

std::optional<int> DisplayDepth(SDL_Window* window) {
  if (const Uint32 format = SDL_GetWindowPixelFormat(window); format != SDL_PIXELFORMAT_UNKNOWN) {
    return static_cast<int>(SDL_BITSPERPIXEL(format));
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  XWindowAttributes attributes;
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    return attributes.depth;
  }
#endif
  return std::nullopt;
}

}  // namespace

void RequireColourDisplay(SDL_Window* window) {
  const std::optional<int> depth = DisplayDepth(window);
  if (depth && *depth < kLeastDepth) {
    throw std::runtime_error("the display has " + std::to_string(*depth) +
                             "-bit colour; the window needs a display of at least 16-bit colour");
  }
}

}  // namespace frontends
