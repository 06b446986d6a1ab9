// Each wait is a promise of the page's (an animation frame, a key) that the program awaits
// through ASYNCIFY: the browser runs, draws and delivers events meanwhile, and the program goes
// on where it waited. Presents wait for the animation frame at which the next picture is due,
// so a program at full speed shows one frame per display refresh and an idle adds its length.
// A wait for a key with nothing new to show awaits the key itself: a paused program costs the
// page nothing.
//
// The picture on the display is the captures' enlargement at the display's size. Along an axis
// where that repeats every screen pixel a whole number of times, the canvas holds the screen's
// pixels once and the browser repeats them (image-rendering: pixelated): a smaller canvas for the
// browser to hand on each frame. Along any other axis the canvas holds the display's pixels and
// the program makes the picture at that size itself. Each frame puts on the canvas only the
// parts of the picture that show what changed.
#include "frontends/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <utility>

#include "frontends/captures/scaled_picture.h"
#include "frontends/common/pixel_format.h"
#include "frontends/common/present_layout.h"
#include "frontends/common/screen_text.h"
#include "frontends/web/page_api.h"
#include "frontends/web/web_storage.h"
#include "platform/errors.h"
#include "platform/screen.h"

// JavaScript, kept as written.
// clang-format off

// The time (ms, as performance.now()) of the browser's next animation frame, once it comes.
EM_ASYNC_JS(double, NextAnimationFrame, (), {
  return await new Promise(resolve => requestAnimationFrame(resolve));
});

// Sleeps until WakeSleeper.
EM_ASYNC_JS(void, SleepUntilWoken, (), {
  await new Promise(resolve => { Module.ondrevi2Wake = resolve; });
});

EM_JS(void, WakeSleeper, (), {
  const wake = Module.ondrevi2Wake;
  Module.ondrevi2Wake = null;
  if (wake) wake();
});

// Black over the whole canvas, and where the picture goes in its pixels (for the page's tests);
// the canvas's context is kept for PutPixels.
EM_JS(void, ClearCanvas, (const char* canvasSelector, int x, int y, int width, int height), {
  const canvas = document.querySelector(UTF8ToString(canvasSelector));
  Module.ondrevi2Context = canvas ? canvas.getContext('2d', {alpha: false}) : null;
  if (!canvas) return;
  canvas.dataset.picture = [x, y, width, height].join(',');
  Module.ondrevi2Context.fillStyle = '#000';
  Module.ondrevi2Context.fillRect(0, 0, canvas.width, canvas.height);
});

// `width` x `height` RGBA pixels onto the canvas at `x`, `y`, one canvas pixel each.
EM_JS(void, PutPixels, (const void* rgba, int x, int y, int width, int height), {
  if (!Module.ondrevi2Context) return;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  Module.ondrevi2Context.putImageData(new ImageData(pixels, width, height), x, y);
  if (!Module.ondrevi2Shown) {
    Module.ondrevi2Shown = true;
    performance.mark('ondrevi2-first-picture');
  }
});

// Redraws whenever the canvas changes size: the window, the page's layout, full screen, zoom.
EM_JS(void, WatchCanvasSize, (const char* canvasSelector), {
  const canvas = document.querySelector(UTF8ToString(canvasSelector));
  if (!canvas || typeof ResizeObserver === 'undefined') return;
  Module.ondrevi2Resizes = new ResizeObserver(() => Module._ondrevi2_redraw());
  try {
    Module.ondrevi2Resizes.observe(canvas, {box: 'device-pixel-content-box'});
  } catch (error) {
    Module.ondrevi2Resizes.observe(canvas);
  }
});

EM_JS(void, StopWatchingCanvasSize, (), {
  if (Module.ondrevi2Resizes) Module.ondrevi2Resizes.disconnect();
  Module.ondrevi2Resizes = null;
});

// The ended event (page_api.h): 1 when the user asks for the display to be chosen again, 0 when
// just to start again; 0 at once where no page shows the ended state.
EM_ASYNC_JS(int, PageProgramEnded, (const char* type), {
  return await new Promise(resolve => {
    const startAgain = askDisplay => resolve(askDisplay ? 1 : 0);
    if (ondrevi2Tell(UTF8ToString(type), {startAgain}, true)) resolve(0);
  });
});

// clang-format on

namespace frontends {
namespace {

WebBackend* current = nullptr;

constexpr char kCanvas[] = "#screen";

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* backend) {
  PageKeyDown down;
  down.key = event->key;
  down.code = event->code;
  down.ctrl = event->ctrlKey != 0;
  down.alt = event->altKey != 0;
  down.shift = event->shiftKey != 0;
  down.meta = event->metaKey != 0;
  down.repeat = event->repeat != 0;
  return static_cast<WebBackend*>(backend)->KeyDown(down) ? EM_TRUE : EM_FALSE;
}

void Listen(WebBackend* backend) {
  const em_key_callback_func keys = backend != nullptr ? OnKeyDown : nullptr;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, backend, EM_TRUE, keys);
  if (backend != nullptr) {
    WatchCanvasSize(kCanvas);
  } else {
    StopWatchingCanvasSize();
  }
}

}  // namespace

WebBackend::WebBackend(bool keepFiles) : keepFiles_(keepFiles) {
  current = this;
  Listen(this);
  listening_ = true;
}

WebBackend::~WebBackend() {
  End();
  if (current == this) current = nullptr;
}

std::string WebBackend::PollKey(const platform::ScreenState& shown, bool waiting) {
  RequireRunning();
  const bool changed = !presentedAny_ || shown.generation != presentedGeneration_;
  if (changed || !waiting) {
    WaitForPresentDue();
    if (changed) Present(shown);
  } else if (keys_.Empty()) {
    SleepUntilWoken();
    RequireRunning();
  }
  return keys_.Pop();
}

void WebBackend::DropTypedAhead() {
  RequireRunning();
  keys_.Clear();
}

void WebBackend::Idle(std::int64_t iterations) {
  RequireRunning();
  if (iterations > 0) pacing_.AddIdle(iterations);
}

void WebBackend::End() {
  if (!listening_) return;
  listening_ = false;
  Listen(nullptr);
  WakeSleeper();
}

bool WebBackend::FileWritten() {
  if (!keepFiles_ || SaveStorage()) return true;
  RevertStorage();
  return false;
}

WebBackend* WebBackend::Current() {
  return current;
}

void WebBackend::Request(PageRequest request) {
  request_ = request;
  WakeSleeper();
}

bool WebBackend::KeyDown(const PageKeyDown& event) {
  PageKeyOutcome outcome = TranslatePageKeyDown(event);
  if (outcome.toggleFullScreen) TellThePage(page_event::kFullScreen);
  if (!outcome.key.empty()) {
    keys_.Push(std::move(outcome.key));
    WakeSleeper();
  }
  return outcome.taken;
}

void WebBackend::RequireRunning() const {
  if (request_ != PageRequest::None || !listening_) throw platform::EndProgramSignal{};
}

void WebBackend::WaitForPresentDue() {
  for (;;) {
    refresh_.Frame(NextAnimationFrame());
    RequireRunning();
    pacing_.SetRefreshRate(refresh_.RefreshRate());
    const PacingClock::Clock::time_point now = PacingClock::Clock::now();
    // Animation frames come once per refresh: the one nearest the due time shows the picture.
    if (now >= pacing_.NextPresentDue() - pacing_.RefreshInterval() / 2) {
      pacing_.Presented(now);
      return;
    }
  }
}

void WebBackend::Present(const platform::ScreenState& shown) {
  const ShownScreen::Change change = shown_.Take(shown);
  if (change.newKind) layoutDue_ = true;
  presentedGeneration_ = shown.generation;
  presentedAny_ = true;
  Draw(change.parts);
}

void WebBackend::CanvasResized() {
  layoutDue_ = true;
  Draw({});
}

void WebBackend::Draw(const std::vector<PixelRect>& changed) {
  if (shown_.Empty()) return;
  const platform::ScreenState& screen = shown_.Screen();
  const PictureSize whole{canvas_.picture.width, canvas_.picture.height};
  if (!layoutDue_) {
    for (const PixelRect& part : changed) {
      DrawPicture(PictureAreaOf(screen.width, screen.height, whole, part));
    }
    return;
  }
  double cssWidth = 0;
  double cssHeight = 0;
  if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    return;
  }
  // The display pixels the canvas covers. Where its CSS size is no whole number of them, the
  // browser's repetition would not be whole either: the canvas then holds them all (rounded).
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  if (width <= 0 || height <= 0) return;
  const bool wholePixels =
      std::abs(cssWidth * ratio - width) < 1e-3 && std::abs(cssHeight * ratio - height) < 1e-3;
  canvas_ = wholePixels ? ComputeCanvasLayout(width, height, screen.width, screen.height)
                        : CanvasLayout{width, height, ComputePresentLayout(width, height)};
  int canvasWidth = 0;
  int canvasHeight = 0;
  emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
  if (canvasWidth != canvas_.width || canvasHeight != canvas_.height) {
    emscripten_set_canvas_element_size(kCanvas, canvas_.width, canvas_.height);
  }
  layoutDue_ = false;
  const PresentLayout& picture = canvas_.picture;
  ClearCanvas(kCanvas, picture.x, picture.y, picture.width, picture.height);
  DrawPicture({0, 0, picture.width, picture.height});
}

void WebBackend::DrawPicture(const PixelRect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  rgba_.resize(static_cast<std::size_t>(area.width) * area.height);
  const PresentLayout& picture = canvas_.picture;
  ScalePictureArea(shown_.Screen(), {picture.width, picture.height}, area, kRgbaBytes, rgba_.data(),
                   area.width);
  PutPixels(rgba_.data(), picture.x + area.x, picture.y + area.y, area.width, area.height);
}

bool AwaitStartAgain() {
  return PageProgramEnded(page_event::kEnded) != 0;
}

}  // namespace frontends

extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_ask_display_again() {
  if (frontends::current != nullptr) {
    frontends::current->Request(frontends::PageRequest::AskDisplayAgain);
  }
}

// Called by the observer of the canvas size (WatchCanvasSize).
extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_redraw() {
  if (frontends::current != nullptr) frontends::current->CanvasResized();
}

// For assistive tools and the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_screen_text() {
  static std::string text;
  text = frontends::ScreenText(platform::screen);
  return text.c_str();
}

// For the page's live region: the text the program printed, as the screen still shows it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_printed_text() {
  static std::string text;
  text = frontends::PrintedText(platform::screen);
  return text.c_str();
}

// The page reads the text again only once it moved.
extern "C" EMSCRIPTEN_KEEPALIVE double ondrevi2_screen_generation() {
  return static_cast<double>(platform::screen.generation);
}
