// The window and how the screen appears in it. Owns the video subsystem: the first presenter
// starts it, its destruction quits it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontends/common/changed_rects.h"
#include "frontends/common/pixel_rect.h"
#include "platform/screen.h"

namespace frontends {

class SdlPresenter {
 public:
  // Opens the resizable, HiDPI-aware window "Ondrevi2" at the size InitialWindowSize gives for
  // the usable area of its display less the window's frame, centred there. Throws
  // NoDisplayError where there is no display, std::runtime_error when no window or renderer
  // can be made or the display has too few colours (see RequireColourDisplay).
  SdlPresenter();
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Shows `shown` at once (no waiting for the display). Only the parts of the picture that show
  // what changed since the last screen shown are made again; where no graphics processor draws,
  // only those are drawn and sent to the display.
  void Show(const platform::ScreenState& shown);
  // Draws and presents the whole window again, laid out for its current size.
  void Redraw();
  // After the render device was reset (its textures are gone): makes the picture anew and
  // redraws.
  void RecreateTextures();
  // Full screen and back. Where no window manager does full screen, the window itself is made
  // to cover the display and then put back.
  void ToggleFullScreen();
  void SetTitle(const char* title);
  // In full screen, where the title is out of sight, `text` shows as a notice (see
  // LayOutNotice; `passing`: it may stand over the picture's corner). "" for none. Only the
  // window shows it: it is never part of the picture.
  void SetNotice(const std::string& text, bool passing);
  // The refresh rate of the window's display in Hz; 60 when the display does not say.
  int RefreshRate() const;

 private:
  // Makes and presents the parts of the picture that show `changed`; false where it cannot (the
  // window's size changed since the last whole redraw).
  bool PresentChanged(const std::vector<PixelRect>& changed);
  // Whether the window fills its display.
  bool FullScreen() const;
  // The notice for the window's current size and layout, in its texture.
  void MakeNotice();

  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  ShownScreen shown_;
};

}  // namespace frontends
