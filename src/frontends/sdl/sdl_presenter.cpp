// Presenting: the window keeps the 4:3 picture at the size it is shown in a texture of its own,
// made by the same enlargement as the captures' pictures (whole screen pixels repeated as evenly
// as they go, every colour the palette's). A frame makes again only the parts of the picture
// that show what it changed, and the picture is drawn pixel for pixel, never stretched. Presents
// never wait for vsync: where it is faked (Xvfb) the wait burns a core; the backend paces
// presents itself.
//
// Without a graphics processor (Xvfb, virtual machines, remote desktops) SDL's software
// renderer draws into the window's own surface, which keeps what was drawn between presents:
// there only the changed parts are drawn and sent with SDL_UpdateWindowSurfaceRects, as sending
// a whole 1280 x 960 picture to the display 60 times a second would be most of the cost.
#include "frontends/sdl/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontends/captures/scaled_picture.h"
#include "frontends/common/notice_layout.h"
#include "frontends/common/pixel_format.h"
#include "frontends/common/present_layout.h"
#include "frontends/sdl/display_depth.h"
#include "frontends/sdl/gpu_presence.h"
#include "frontends/sdl/sdl_backend.h"
#include "frontends/sdl/sdl_handles.h"
#include "frontends/sdl/video_drivers.h"
#include "frontends/sdl/window_icon.h"
#include "frontends/sdl/window_manager.h"
#include "platform/font.h"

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
  SdlSession session;
  SdlWindow window;
  SdlRenderer renderer;
  SdlTexture picture;
  PictureSize pictureSize;
  // The renderer draws into the window's surface, which keeps what was drawn between presents.
  bool software = false;
  // The drawable size and the layout of the last whole redraw; parts may be drawn only over a
  // picture of it.
  int drawnWidth = 0;
  int drawnHeight = 0;
  PresentLayout layout;
  // Where no window manager does full screen: the window covers the display, and where it was.
  bool coversDisplay = false;
  SDL_Rect windowed{};
  // The notice asked for, and as it is laid out and drawn now.
  std::string noticeText;
  bool noticePassing = false;
  NoticeLayout notice;
  SdlTexture noticePicture;

  // Makes `area` of the picture of `screen` again.
  void MakePicture(const platform::ScreenState& screen, const PixelRect& area) {
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect rect = ToSdl(area);
    if (SDL_LockTexture(picture.get(), &rect, &pixels, &pitch) != 0) return;
    ScalePictureArea(screen, pictureSize, area, kArgb8888, static_cast<std::uint32_t*>(pixels),
                     pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(picture.get());
  }

  void DrawWholePicture() {
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    const SDL_Rect where{layout.x, layout.y, layout.width, layout.height};
    SDL_RenderCopy(renderer.get(), picture.get(), nullptr, &where);
    DrawNotice();
  }

  void DrawNotice() {
    if (noticePicture == nullptr) return;
    const SDL_Rect where = ToSdl(notice.box);
    SDL_RenderCopy(renderer.get(), noticePicture.get(), nullptr, &where);
  }

  // The notice's pixels: white letters of the 8 x 16 font on dark grey, each font pixel a square
  // of notice.scale.
  void MakeNoticePicture() {
    noticePicture.reset();
    if (notice.scale == 0) return;
    const PixelRect& box = notice.box;
    noticePicture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, box.width, box.height));
    void* pixels = nullptr;
    int pitch = 0;
    if (noticePicture == nullptr ||
        SDL_LockTexture(noticePicture.get(), nullptr, &pixels, &pitch) != 0) {
      noticePicture.reset();
      return;
    }
    const std::uint32_t ground = PalettePixel(16, 8, kArgb8888);
    const std::uint32_t ink = PalettePixel(16, 15, kArgb8888);
    const int scale = notice.scale;
    for (int y = 0; y < box.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      const int textY = y - notice.padding;
      const int line = textY < 0 ? -1 : textY / (kNoticeGlyphHeight * scale);
      for (int x = 0; x < box.width; ++x) {
        row[x] = ground;
        const int textX = x - notice.padding;
        if (line < 0 || line >= static_cast<int>(notice.lines.size()) || textX < 0) continue;
        const std::string& text = notice.lines[static_cast<std::size_t>(line)];
        const auto column = static_cast<std::size_t>(textX / (kNoticeGlyphWidth * scale));
        if (column >= text.size()) continue;
        const auto code = static_cast<std::uint8_t>(text[column]);
        const std::uint8_t bits = platform::GlyphRows(
            kNoticeGlyphHeight, code)[static_cast<std::size_t>(textY / scale % kNoticeGlyphHeight)];
        if (platform::GlyphPixelSet(bits, code, textX / scale % kNoticeGlyphWidth)) row[x] = ink;
      }
    }
    SDL_UnlockTexture(noticePicture.get());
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
  sdl_->window.reset(window);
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
  sdl_->renderer.reset(SDL_CreateRenderer(window, -1, rendererFlags));
  if (sdl_->renderer == nullptr) Fail("SDL_CreateRenderer");
  SDL_RendererInfo info;
  sdl_->software = SDL_GetRendererInfo(sdl_->renderer.get(), &info) == 0 &&
                   (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_StartTextInput();
}

SdlPresenter::~SdlPresenter() = default;

void SdlPresenter::Show(const platform::ScreenState& shown) {
  const ShownScreen::Change change = shown_.Take(shown);
  if (change.newKind || (!change.parts.empty() && !PresentChanged(change.parts))) Redraw();
}

bool SdlPresenter::PresentChanged(const std::vector<PixelRect>& changed) {
  Sdl& sdl = *sdl_;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer.get(), &outputWidth, &outputHeight);
  if (sdl.picture == nullptr || outputWidth != sdl.drawnWidth || outputHeight != sdl.drawnHeight) {
    return false;
  }
  const platform::ScreenState& screen = shown_.Screen();
  std::vector<SDL_Rect> sent;
  sent.reserve(changed.size());
  for (const PixelRect& part : changed) {
    const PixelRect area = PictureAreaOf(screen.width, screen.height, sdl.pictureSize, part);
    if (area.width <= 0 || area.height <= 0) continue;
    sdl.MakePicture(screen, area);
    const SDL_Rect source = ToSdl(area);
    sent.push_back({sdl.layout.x + area.x, sdl.layout.y + area.y, area.width, area.height});
    if (sdl.software) SDL_RenderCopy(sdl.renderer.get(), sdl.picture.get(), &source, &sent.back());
  }
  // A notice over the picture stays over what changed beneath it.
  if (sdl.software && sdl.notice.overPicture && !sent.empty()) {
    sdl.DrawNotice();
    sent.push_back(ToSdl(sdl.notice.box));
  }
  if (!sdl.software) {
    // A graphics processor's frame starts afresh: all of it is drawn, by the processor.
    sdl.DrawWholePicture();
    SDL_RenderPresent(sdl.renderer.get());
    return true;
  }
  if (sent.empty()) return true;
  SDL_RenderFlush(sdl.renderer.get());
  return SDL_UpdateWindowSurfaceRects(sdl.window.get(), sent.data(),
                                      static_cast<int>(sent.size())) == 0;
}

void SdlPresenter::Redraw() {
  if (shown_.Empty()) return;
  Sdl& sdl = *sdl_;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(sdl.renderer.get(), &outputWidth, &outputHeight);
  sdl.drawnWidth = outputWidth;
  sdl.drawnHeight = outputHeight;
  if (outputWidth <= 0 || outputHeight <= 0) return;  // minimised
  sdl.layout = ComputePresentLayout(outputWidth, outputHeight);
  const PictureSize size{sdl.layout.width, sdl.layout.height};
  if (sdl.picture == nullptr || size.width != sdl.pictureSize.width ||
      size.height != sdl.pictureSize.height) {
    sdl.picture.reset();
    // Without alpha, so that drawing it is a plain copy.
    sdl.picture.reset(SDL_CreateTexture(sdl.renderer.get(), SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, size.width, size.height));
    if (sdl.picture == nullptr) Fail("SDL_CreateTexture");
    SDL_SetTextureScaleMode(sdl.picture.get(), SDL_ScaleModeNearest);
    sdl.pictureSize = size;
  }
  sdl.MakePicture(shown_.Screen(), {0, 0, size.width, size.height});
  MakeNotice();
  sdl.DrawWholePicture();
  SDL_RenderPresent(sdl.renderer.get());
}

bool SdlPresenter::FullScreen() const {
  return sdl_->coversDisplay ||
         (SDL_GetWindowFlags(sdl_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPresenter::MakeNotice() {
  Sdl& sdl = *sdl_;
  NoticeLayout notice;
  if (FullScreen() && sdl.drawnWidth > 0 && sdl.drawnHeight > 0) {
    notice = LayOutNotice(sdl.drawnWidth, sdl.drawnHeight, sdl.layout, sdl.noticeText,
                          sdl.noticePassing);
  }
  if (notice == sdl.notice && (notice.scale == 0) == (sdl.noticePicture == nullptr)) return;
  sdl.notice = std::move(notice);
  sdl.MakeNoticePicture();
}

void SdlPresenter::SetNotice(const std::string& text, bool passing) {
  Sdl& sdl = *sdl_;
  if (text == sdl.noticeText && passing == sdl.noticePassing) return;
  sdl.noticeText = text;
  sdl.noticePassing = passing;
  const NoticeLayout before = sdl.notice;
  MakeNotice();
  if (sdl.notice != before) Redraw();
}

void SdlPresenter::RecreateTextures() {
  sdl_->picture.reset();
  sdl_->noticePicture.reset();
  sdl_->notice = {};
  Redraw();
}

void SdlPresenter::ToggleFullScreen() {
  Sdl& sdl = *sdl_;
  const bool full = (SDL_GetWindowFlags(sdl.window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full || (!sdl.coversDisplay && WindowManagerDoesFullScreen(sdl.window.get()))) {
    SDL_SetWindowFullscreen(sdl.window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (sdl.coversDisplay) {
    SDL_SetWindowSize(sdl.window.get(), sdl.windowed.w, sdl.windowed.h);
    SDL_SetWindowPosition(sdl.window.get(), sdl.windowed.x, sdl.windowed.y);
    sdl.coversDisplay = false;
  } else {
    // Nobody would answer SDL's request: SDL would draw for the display's size into the window
    // as it was. The window is made as large as the display instead.
    SDL_Rect display{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(sdl.window.get())), &display);
    SDL_GetWindowPosition(sdl.window.get(), &sdl.windowed.x, &sdl.windowed.y);
    SDL_GetWindowSize(sdl.window.get(), &sdl.windowed.w, &sdl.windowed.h);
    SDL_SetWindowPosition(sdl.window.get(), display.x, display.y);
    SDL_SetWindowSize(sdl.window.get(), display.w, display.h);
    sdl.coversDisplay = true;
  }
  Redraw();
}

void SdlPresenter::SetTitle(const char* title) {
  SDL_SetWindowTitle(sdl_->window.get(), title);
}

int SdlPresenter::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(sdl_->window.get());
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

}  // namespace frontends
