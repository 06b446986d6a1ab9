// EWMH (the Extended Window Manager Hints) through Xlib, on SDL's own connection: properties
// are read and client messages sent, no event is taken from SDL's queue.
#include "frontends/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <chrono>
#include <thread>
#include <vector>

namespace frontends {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
  ::Window root = 0;
};

// Gives nullopt whenever SDL runs on another driver than X11, which the callers take as "nothing
// to ask". The root comes from the window's own attributes, so it is that of the screen the window
// is on.
std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling the struct, so it has to be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  ::Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return std::nullopt;
  return X11Window{display, info.info.x11.window, attributes.root};
}

// The 32-bit items of property `name` of `window`; empty when it has none. A window that does
// not exist (a stale reference) has none.
std::vector<unsigned long> Property(::Display* display, ::Window window, const char* name,
                                    Atom type) {
  // Static because a lambda without captures, the only kind Xlib takes as a handler, can reach
  // nothing else; cleared on each call so that an old error does not spoil this answer.
  static bool failed = false;
  failed = false;
  // Errors of requests sent earlier still go to the previous handler; without this they would
  // count as this property's.
  XSync(display, False);
  const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so at most 4096 items are read. A property of another type also
  // returns Success, without items, hence the check of actualType below.
  const int status =
      XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type,
                         &actualType, &format, &count, &remaining, &data);
  XSync(display, False);
  XSetErrorHandler(previous);
  std::vector<unsigned long> items;
  if (status == Success && !failed && data != nullptr && format == 32 && actualType == type) {
    // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, not as 32-bit
    // integers.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// An EWMH window manager runs: the root names a window that names itself (a window manager that
// went away leaves a stale name behind).
bool EwmhWindowManagerRuns(const X11Window& x) {
  const auto check = Property(x.display, x.root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  const auto self = Property(x.display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return self.size() == 1 && self[0] == check[0];
}

bool Supports(const X11Window& x, const char* hint) {
  const Atom atom = XInternAtom(x.display, hint, False);
  for (const unsigned long supported : Property(x.display, x.root, "_NET_SUPPORTED", XA_ATOM)) {
    if (supported == atom) return true;
  }
  return false;
}

// The property's order is left, right, top, bottom, as in FrameExtents: 1, 1, 24, 1 is a title bar
// of 24 pixels.
std::optional<FrameExtents> FrameExtentsOf(const X11Window& x) {
  const auto extents = Property(x.display, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (extents.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(extents[0]), static_cast<int>(extents[1]),
                      static_cast<int>(extents[2]), static_cast<int>(extents[3])};
}

}  // namespace

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  const auto x = X11Of(window);
  if (!x) return true;
  return EwmhWindowManagerRuns(*x) && Supports(*x, "_NET_WM_STATE_FULLSCREEN");
}

std::optional<FrameExtents> FrameBeforeShowing(SDL_Window* window) {
  const auto x = X11Of(window);
  if (!x) return std::nullopt;
  // Zeros are an answer: the presenter then places the window once, while nullopt makes it measure
  // the frame after showing.
  if (!EwmhWindowManagerRuns(*x)) return FrameExtents{};
  if (!Supports(*x, "_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x->window;
  request.xclient.message_type = XInternAtom(x->display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // The event goes to the root with these masks because the window manager is the client that
  // selects them there.
  XSendEvent(x->display, x->root, False, SubstructureNotifyMask | SubstructureRedirectMask,
             &request);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  // XSendEvent only queues the request; the XSync in Property sends it, so the first look comes
  // before any sleep.
  do {
    if (const auto extents = FrameExtentsOf(*x)) return extents;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

#else

// Without X11 in SDL these two answer as they do above when X11Of finds no X11 window.
bool WindowManagerDoesFullScreen(SDL_Window*) {
  return true;
}

std::optional<FrameExtents> FrameBeforeShowing(SDL_Window*) {
  return std::nullopt;
}

#endif

}  // namespace frontends
