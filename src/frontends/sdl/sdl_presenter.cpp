// Presenting: the indexed screen becomes ARGB, goes into a streaming texture, and is drawn
// into the letterboxed 4:3 picture. Where the picture is an integer multiple of the screen,
// nearest neighbour gives it pixel for pixel; elsewhere the screen is first enlarged by whole
// pixels into a target texture and that is scaled down linearly ("sharp bilinear"), which keeps
// edges crisp without uneven pixel widths. Presents never wait for vsync: where it is faked
// (Xvfb) the wait burns a core; the backend paces presents itself.
//
// Without a graphics processor (Xvfb, virtual machines, remote desktops) SDL's software
// renderer draws into the window's own surface, and sending a whole 1280 x 960 picture to the
// display 60 times a second is most of the cost. There only the parts of the texture that
// changed are updated, redrawn (an integer multiple: just those; scaled: the whole picture, as
// blends cross the parts' edges) and sent with SDL_UpdateWindowSurfaceRects. Nearest neighbour
// at an integer multiple gives every output pixel from its one screen pixel, so drawing a part
// gives the same pixels as drawing the whole.
#include "frontends/sdl/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontends/common/changed_rects.h"
#include "frontends/common/pixel_format.h"
#include "frontends/common/present_layout.h"
#include "frontends/sdl/display_depth.h"
#include "frontends/sdl/gpu_presence.h"
#include "frontends/sdl/sdl_backend.h"
#include "frontends/sdl/video_drivers.h"
#include "frontends/sdl/window_icon.h"
#include "frontends/sdl/window_manager.h"

namespace frontends {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

SDL_Rect ToSdl(const PixelRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

// Sizes the window for the usable area of its display less `frame`, and centres it there with
// its frame: window managers take the position asked for as that of the frame's outer corner.
void PlaceWindow(SDL_Window* window, const FrameExtents& frame) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  const int availableWidth = usable.w - frame.left - frame.right;
  const int availableHeight = usable.h - frame.top - frame.bottom;
  const WindowSize size = InitialWindowSize(availableWidth, availableHeight);
  SDL_SetWindowSize(window, size.width, size.height);
  SDL_SetWindowPosition(window, usable.x + std::max(0, availableWidth - size.width) / 2,
                        usable.y + std::max(0, availableHeight - size.height) / 2);
}

}  // namespace

struct SdlPresenter::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screenTexture = nullptr;  // the screen, one texel a pixel
  SDL_Texture* prescaled = nullptr;      // the screen enlarged by whole pixels
  int prescaledWidth = 0;
  int prescaledHeight = 0;
  bool targetsSupported = false;
  // The renderer draws into the window's surface, which keeps what was drawn between presents.
  bool software = false;
  // The drawable size of the last whole redraw; parts may be drawn only over a picture of it.
  int drawnWidth = 0;
  int drawnHeight = 0;
  // Where no window manager does full screen: the window covers the display, and where it was.
  bool coversDisplay = false;
  SDL_Rect windowed{};

  ~Sdl() {
    if (prescaled != nullptr) SDL_DestroyTexture(prescaled);
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void DropTextures() {
    if (prescaled != nullptr) SDL_DestroyTexture(prescaled);
    if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
    prescaled = nullptr;
    screenTexture = nullptr;
    prescaledWidth = 0;
    prescaledHeight = 0;
  }

  SDL_Texture* Prescaled(int width, int height) {
    if (prescaled != nullptr && prescaledWidth == width && prescaledHeight == height) {
      return prescaled;
    }
    if (prescaled != nullptr) SDL_DestroyTexture(prescaled);
    prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width, height);
    if (prescaled == nullptr) Fail("SDL_CreateTexture");
    SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear);
    prescaledWidth = width;
    prescaledHeight = height;
    return prescaled;
  }

  // Draws the whole picture of a screen of `width` x `height` (in the screen texture) where
  // `layout` puts it; the letterbox round it is left as it is.
  void DrawPicture(const PresentLayout& layout, int width, int height) {
    const SDL_Rect picture{layout.x, layout.y, layout.width, layout.height};
    SDL_SetRenderTarget(renderer, nullptr);
    if (layout.exact || !targetsSupported) {
      SDL_RenderCopy(renderer, screenTexture, nullptr, &picture);
      return;
    }
    SDL_Texture* target = Prescaled(width * layout.prescaleX, height * layout.prescaleY);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, target, nullptr, &picture);
  }
};

SdlPresenter::SdlPresenter() : sdl_(std::make_unique<Sdl>()) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (!StartVideoOnADisplay()) throw NoDisplayError();

  // Hidden until it has its size, so that it does not appear at one size and jump to another.
  SDL_Window* window =
      SDL_CreateWindow("Ondrevi2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) Fail("SDL_CreateWindow");
  sdl_->window = window;
  RequireColourDisplay(window);
  SetWindowIcon(window);
  SDL_SetWindowMinimumSize(window, 320, 240);
  const std::optional<FrameExtents> frame = FrameBeforeShowing(window);
  PlaceWindow(window, frame.value_or(FrameExtents{}));
  SDL_ShowWindow(window);
  FrameExtents shown;
  if (!frame &&
      SDL_GetWindowBordersSize(window, &shown.top, &shown.left, &shown.bottom, &shown.right) == 0 &&
      shown.top + shown.left + shown.bottom + shown.right > 0) {
    PlaceWindow(window, shown);
  }

  Uint32 rendererFlags = 0;
  if (!DisplayHasGpu(window)) {
    // Keeps the window's surface SDL's own: it would otherwise be an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rendererFlags = SDL_RENDERER_SOFTWARE;
  }
  sdl_->renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (sdl_->renderer == nullptr) Fail("SDL_CreateRenderer");
  SDL_RendererInfo info;
  sdl_->software =
      SDL_GetRendererInfo(sdl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  sdl_->targetsSupported = SDL_RenderTargetSupported(sdl_->renderer) == SDL_TRUE;
  SDL_StartTextInput();
}

SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::Show(const platform::ScreenState& shown) {
  const bool sameKind = hasFrame_ && shown.width == screenWidth_ && shown.height == screenHeight_ &&
                        shown.colours == screenColours_;
  if (!sameKind) {
    argb_.resize(shown.pixels.size());
    ConvertScreen(shown, kArgb8888, argb_.data());
    shownPixels_ = shown.pixels;
    if (shown.width != screenWidth_ || shown.height != screenHeight_) sdl_->DropTextures();
    screenWidth_ = shown.width;
    screenHeight_ = shown.height;
    screenColours_ = shown.colours;
    hasFrame_ = true;
    if (sdl_->screenTexture != nullptr) {
      SDL_UpdateTexture(sdl_->screenTexture, nullptr, argb_.data(),
                        screenWidth_ * static_cast<int>(sizeof(std::uint32_t)));
    }
    Redraw();
    return;
  }

  const std::vector<PixelRect> changed =
      ChangedRects(shownPixels_.data(), shown.pixels.data(), screenWidth_, screenHeight_);
  if (changed.empty()) return;
  for (const PixelRect& part : changed) {
    ConvertScreenPart(shown, kArgb8888, part, argb_.data());
    for (int y = part.y; y < part.y + part.height; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * screenWidth_ + part.x;
      std::memcpy(shownPixels_.data() + start, shown.pixels.data() + start,
                  static_cast<std::size_t>(part.width));
    }
    if (sdl_->screenTexture != nullptr) {
      const SDL_Rect area = ToSdl(part);
      SDL_UpdateTexture(sdl_->screenTexture, &area,
                        argb_.data() + static_cast<std::size_t>(part.y) * screenWidth_ + part.x,
                        screenWidth_ * static_cast<int>(sizeof(std::uint32_t)));
    }
  }
  if (!PresentChanged(changed)) Redraw();
}

bool SdlPresenter::PresentChanged(const std::vector<PixelRect>& changed) {
  Sdl& sdl = *sdl_;
  if (!sdl.software || sdl.screenTexture == nullptr) return false;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
  if (outputWidth != sdl.drawnWidth || outputHeight != sdl.drawnHeight || outputWidth <= 0 ||
      outputHeight <= 0) {
    return false;
  }
  const PresentLayout layout =
      ComputePresentLayout(screenWidth_, screenHeight_, outputWidth, outputHeight);
  std::vector<SDL_Rect> sent;
  sent.reserve(changed.size());
  for (const PixelRect& part : changed) {
    sent.push_back(ToSdl(PictureRectOf(layout, screenWidth_, screenHeight_, part)));
  }
  if (layout.exact) {
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    for (std::size_t i = 0; i < changed.size(); ++i) {
      const SDL_Rect source = ToSdl(changed[i]);
      SDL_RenderCopy(sdl.renderer, sdl.screenTexture, &source, &sent[i]);
    }
  } else {
    sdl.DrawPicture(layout, screenWidth_, screenHeight_);
  }
  SDL_RenderFlush(sdl.renderer);
  return SDL_UpdateWindowSurfaceRects(sdl.window, sent.data(), static_cast<int>(sent.size())) == 0;
}

void SdlPresenter::Redraw() {
  if (!hasFrame_) return;
  Sdl& sdl = *sdl_;
  if (sdl.screenTexture == nullptr) {
    sdl.screenTexture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, screenWidth_, screenHeight_);
    if (sdl.screenTexture == nullptr) Fail("SDL_CreateTexture");
    SDL_SetTextureScaleMode(sdl.screenTexture, SDL_ScaleModeNearest);
    SDL_UpdateTexture(sdl.screenTexture, nullptr, argb_.data(),
                      screenWidth_ * static_cast<int>(sizeof(std::uint32_t)));
  }

  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
  sdl.drawnWidth = outputWidth;
  sdl.drawnHeight = outputHeight;
  if (outputWidth <= 0 || outputHeight <= 0) return;  // minimised
  SDL_SetRenderTarget(sdl.renderer, nullptr);
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  sdl.DrawPicture(ComputePresentLayout(screenWidth_, screenHeight_, outputWidth, outputHeight),
                  screenWidth_, screenHeight_);
  SDL_RenderPresent(sdl.renderer);
}

void SdlPresenter::RecreateTextures() {
  sdl_->DropTextures();
  Redraw();
}

void SdlPresenter::ToggleFullScreen() {
  Sdl& sdl = *sdl_;
  const bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full || (!sdl.coversDisplay && WindowManagerDoesFullScreen(sdl.window))) {
    SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (sdl.coversDisplay) {
    SDL_SetWindowSize(sdl.window, sdl.windowed.w, sdl.windowed.h);
    SDL_SetWindowPosition(sdl.window, sdl.windowed.x, sdl.windowed.y);
    sdl.coversDisplay = false;
  } else {
    // Nobody would answer SDL's request: SDL would draw for the display's size into the window
    // as it was. The window is made as large as the display instead.
    SDL_Rect display{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl.window)), &display);
    SDL_GetWindowPosition(sdl.window, &sdl.windowed.x, &sdl.windowed.y);
    SDL_GetWindowSize(sdl.window, &sdl.windowed.w, &sdl.windowed.h);
    SDL_SetWindowPosition(sdl.window, display.x, display.y);
    SDL_SetWindowSize(sdl.window, display.w, display.h);
    sdl.coversDisplay = true;
  }
  Redraw();
}

void SdlPresenter::SetTitle(const char* title) {
  SDL_SetWindowTitle(sdl_->window, title);
}

int SdlPresenter::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(sdl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

}  // namespace frontends
