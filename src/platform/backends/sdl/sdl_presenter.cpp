// Presenting: the indexed screen becomes ARGB, goes into a streaming texture, and is drawn
// into the letterboxed 4:3 picture. Where the picture is an integer multiple of the screen,
// nearest neighbour gives it pixel for pixel; elsewhere the screen is first enlarged by whole
// pixels into a target texture and that is scaled down linearly ("sharp bilinear"), which keeps
// edges crisp without uneven pixel widths. Presents never wait for vsync: where it is faked
// (Xvfb) the wait burns a core; the backend paces presents itself.
#include "platform/backends/sdl/sdl_presenter.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/backends/common/pixel_format.h"
#include "platform/backends/common/present_layout.h"
#include "platform/backends/sdl/gpu_presence.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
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
};

SdlPresenter::SdlPresenter() : sdl_(std::make_unique<Sdl>()) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("SDL_Init");

  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int scale = InitialWindowScale(usable.w, usable.h);
  sdl_->window =
      SDL_CreateWindow("Ondrevi2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                       480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdl_->window == nullptr) Fail("SDL_CreateWindow");
  SDL_SetWindowMinimumSize(sdl_->window, 320, 240);

  Uint32 rendererFlags = 0;
  if (!DisplayHasGpu(sdl_->window)) {
    // Keeps the window's surface SDL's own: it would otherwise be an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    rendererFlags = SDL_RENDERER_SOFTWARE;
  }
  sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, rendererFlags);
  if (sdl_->renderer == nullptr) Fail("SDL_CreateRenderer");
  sdl_->targetsSupported = SDL_RenderTargetSupported(sdl_->renderer) == SDL_TRUE;
  SDL_StartTextInput();
}

SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::Show(const ScreenState& shown) {
  const std::size_t count = static_cast<std::size_t>(shown.width) * shown.height;
  argb_.resize(count);
  ConvertScreen(shown, kArgb8888, argb_.data());
  if (shown.width != screenWidth_ || shown.height != screenHeight_) {
    sdl_->DropTextures();
    screenWidth_ = shown.width;
    screenHeight_ = shown.height;
  }
  hasFrame_ = true;
  Redraw();
}

void SdlPresenter::Redraw() {
  if (!hasFrame_) return;
  Sdl& sdl = *sdl_;
  if (sdl.screenTexture == nullptr) {
    sdl.screenTexture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, screenWidth_, screenHeight_);
    if (sdl.screenTexture == nullptr) Fail("SDL_CreateTexture");
    SDL_SetTextureScaleMode(sdl.screenTexture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(sdl.screenTexture, nullptr, argb_.data(),
                    screenWidth_ * static_cast<int>(sizeof(std::uint32_t)));

  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer, &outputWidth, &outputHeight);
  if (outputWidth <= 0 || outputHeight <= 0) return;  // minimised
  const PresentLayout layout =
      ComputePresentLayout(screenWidth_, screenHeight_, outputWidth, outputHeight);
  const SDL_Rect picture{layout.x, layout.y, layout.width, layout.height};

  SDL_SetRenderTarget(sdl.renderer, nullptr);
  SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl.renderer);
  if (layout.exact || !sdl.targetsSupported) {
    SDL_RenderCopy(sdl.renderer, sdl.screenTexture, nullptr, &picture);
  } else {
    SDL_Texture* prescaled =
        sdl.Prescaled(screenWidth_ * layout.prescaleX, screenHeight_ * layout.prescaleY);
    SDL_SetRenderTarget(sdl.renderer, prescaled);
    SDL_RenderCopy(sdl.renderer, sdl.screenTexture, nullptr, nullptr);
    SDL_SetRenderTarget(sdl.renderer, nullptr);
    SDL_RenderCopy(sdl.renderer, prescaled, nullptr, &picture);
  }
  SDL_RenderPresent(sdl.renderer);
}

void SdlPresenter::RecreateTextures() {
  sdl_->DropTextures();
  Redraw();
}

void SdlPresenter::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(sdl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

}  // namespace platform
