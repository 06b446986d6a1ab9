// What the window manager will do for the window, asked of the X server where X11 is SDL's video
// driver: SDL itself can tell neither before the window is shown.
#pragma once

#include <optional>

struct SDL_Window;

namespace frontends {

struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Whether a window manager runs that makes windows full screen when asked (under X11 one that
// lists _NET_WM_STATE_FULLSCREEN, as EWMH window managers do). Without one, SDL believes the
// window full screen while the X server leaves it as it was. True for drivers other than X11.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// The frame the window manager will draw round `window`, which is not shown yet: all 0 where no
// window manager runs; asked with _NET_REQUEST_FRAME_EXTENTS where the window manager takes
// that, waiting up to 0.2 s for the answer; nullopt where it cannot be known before showing
// (then SDL_GetWindowBordersSize tells it once the window is shown).
std::optional<FrameExtents> FrameBeforeShowing(SDL_Window* window);

}  // namespace frontends
