// The window and how the screen appears in it. Owns the video subsystem: the first presenter
// starts it, its destruction quits it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/screen.h"

namespace platform {

class SdlPresenter {
 public:
  // Opens the resizable, HiDPI-aware window "Ondrevi2" at the largest multiple of 640 x 480
  // that fits 90 % of the usable display area. Throws std::runtime_error when no window or
  // renderer can be made.
  SdlPresenter();
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // Converts `shown`, uploads and presents it at once (no waiting for the display).
  void Show(const ScreenState& shown);
  // Presents the last screen again, laid out for the window's current size.
  void Redraw();
  // After the render device was reset (its textures are gone): makes them anew and redraws.
  void RecreateTextures();
  void ToggleFullScreen();
  void SetTitle(const char* title);
  // The refresh rate of the window's display in Hz; 60 when the display does not say.
  int RefreshRate() const;

 private:
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::vector<std::uint32_t> argb_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool hasFrame_ = false;
};

}  // namespace platform
