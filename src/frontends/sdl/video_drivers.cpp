#include "frontends/sdl/video_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace frontends {
namespace {

bool ShowsNothing(const char* driver) {
  if (driver == nullptr) return true;
  for (const char* standIn : {"offscreen", "dummy", "evdev"}) {
    if (std::strcmp(driver, standIn) == 0) return true;
  }
  return false;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// libwayland finds the compositor's socket through XDG_RUNTIME_DIR unless it is handed one or
// given an absolute path; without either it cannot connect, and says so on standard error
// before SDL moves on, a line that would stand before our own message.
bool WaylandReachable() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return IsSet("WAYLAND_SOCKET") || IsSet("XDG_RUNTIME_DIR") || (name != nullptr && name[0] == '/');
}

// SDL's own order, less the stand-ins (it falls back to "offscreen" by itself when no display
// can be reached) and less Wayland where it cannot be reached.
std::string DriversWorthTrying() {
  std::string list;
  for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
    const char* driver = SDL_GetVideoDriver(index);
    if (ShowsNothing(driver)) continue;
    if (std::strcmp(driver, "wayland") == 0 && !WaylandReachable()) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

}  // namespace

bool StartVideoOnADisplay() {
  // At default priority, so that SDL_VIDEODRIVER, the user's own choice, still wins.
  const std::string drivers = DriversWorthTrying();
  if (drivers.empty()) return false;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!ShowsNothing(SDL_GetCurrentVideoDriver())) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

}  // namespace frontends
