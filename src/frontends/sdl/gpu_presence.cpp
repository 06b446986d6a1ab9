// Where OpenGL would be a software rasteriser (Mesa's, which brings libLLVM), SDL's software
// renderer gives the same picture at a fraction of the memory and processor time.
#include "frontends/sdl/gpu_presence.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

namespace frontends {

bool DisplayHasGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &firstEvent, &firstError)) {
      return true;
    }
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

}  // namespace frontends
