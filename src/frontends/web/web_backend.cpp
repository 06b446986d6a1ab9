// Each wait is a promise of the page's (an animation frame, a key) that the program awaits
// through ASYNCIFY: the browser runs, draws and delivers events meanwhile, and the program goes
// on where it waited. Presents wait for the animation frame at which the next picture is due,
// so a program at full speed shows one frame per display refresh and an idle adds its length.
// A wait for a key with nothing new to show awaits the key itself: a paused program costs the
// page nothing.
#include "frontends/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <utility>

#include "frontends/common/pixel_format.h"
#include "frontends/common/present_layout.h"
#include "frontends/common/screen_text.h"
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

// The screen at its own size into a canvas of its own, which every redraw of the page's canvas
// starts from.
EM_JS(void, PutScreen, (const void* rgba, int width, int height), {
  if (!Module.ondrevi2Source) Module.ondrevi2Source = document.createElement('canvas');
  const source = Module.ondrevi2Source;
  if (source.width !== width || source.height !== height) {
    source.width = width;
    source.height = height;
  }
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  source.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  if (performance.getEntriesByName('ondrevi2-first-picture').length === 0) {
    performance.mark('ondrevi2-first-picture');
  }
});

// The screen in the picture rectangle of the page's canvas (black around it, after `clear`), by
// nearest neighbour where the picture is a whole multiple of the screen; else enlarged by whole
// pixels first and then scaled down linearly, as the window does.
EM_JS(void, DrawPicture, (const char* canvasSelector, int clear, int x, int y, int width,
                          int height, int prescaleX, int prescaleY, int exact), {
  const canvas = document.querySelector(UTF8ToString(canvasSelector));
  const source = Module.ondrevi2Source;
  if (!canvas || !source) return;
  const context = canvas.getContext('2d', {alpha: false});
  if (clear) {
    canvas.dataset.picture = [x, y, width, height].join(',');
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
  }
  if (exact) {
    context.imageSmoothingEnabled = false;
    context.drawImage(source, x, y, width, height);
    return;
  }
  if (!Module.ondrevi2Prescaled) Module.ondrevi2Prescaled = document.createElement('canvas');
  const prescaled = Module.ondrevi2Prescaled;
  const prescaledWidth = source.width * prescaleX;
  const prescaledHeight = source.height * prescaleY;
  if (prescaled.width !== prescaledWidth || prescaled.height !== prescaledHeight) {
    prescaled.width = prescaledWidth;
    prescaled.height = prescaledHeight;
  }
  const enlarging = prescaled.getContext('2d');
  enlarging.imageSmoothingEnabled = false;
  enlarging.drawImage(source, 0, 0, prescaledWidth, prescaledHeight);
  context.imageSmoothingEnabled = true;
  context.drawImage(prescaled, x, y, width, height);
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

EM_JS(void, ToggleFullScreen, (), {
  if (Module.toggleFullScreen) Module.toggleFullScreen();
});

// Module.programEnded(): the page's ended state, a promise of 1 when the user asks for the
// display to be chosen again, 0 when just to start again.
EM_ASYNC_JS(int, PageProgramEnded, (), {
  return Module.programEnded ? await Module.programEnded() : 0;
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
  if (outcome.toggleFullScreen) ToggleFullScreen();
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
  rgba_.resize(static_cast<std::size_t>(shown.width) * shown.height);
  ConvertScreen(shown, kRgbaBytes, rgba_.data());
  PutScreen(rgba_.data(), shown.width, shown.height);
  if (shown.width != screenWidth_ || shown.height != screenHeight_) layoutDue_ = true;
  screenWidth_ = shown.width;
  screenHeight_ = shown.height;
  presentedGeneration_ = shown.generation;
  presentedAny_ = true;
  Draw();
}

void WebBackend::CanvasResized() {
  layoutDue_ = true;
  Draw();
}

void WebBackend::Draw() {
  if (!presentedAny_) return;
  const bool relayout = layoutDue_;
  if (relayout) {
    double cssWidth = 0;
    double cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
      return;
    }
    // The canvas in device pixels, so that the picture is crisp on any display.
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width <= 0 || height <= 0) return;
    int canvasWidth = 0;
    int canvasHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
    if (canvasWidth != width || canvasHeight != height) {
      emscripten_set_canvas_element_size(kCanvas, width, height);
    }
    layout_ = ComputePresentLayout(screenWidth_, screenHeight_, width, height);
    layoutDue_ = false;
  }
  DrawPicture(kCanvas, relayout ? 1 : 0, layout_.x, layout_.y, layout_.width, layout_.height,
              layout_.prescaleX, layout_.prescaleY, layout_.exact ? 1 : 0);
}

bool AwaitStartAgain() {
  return PageProgramEnded() != 0;
}

}  // namespace frontends

// Called by the page: its link "ask for the display again".
extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_ask_display_again() {
  if (frontends::current != nullptr) {
    frontends::current->Request(frontends::PageRequest::AskDisplayAgain);
  }
}

// Called by the observer of the canvas size (WatchCanvasSize).
extern "C" EMSCRIPTEN_KEEPALIVE void ondrevi2_redraw() {
  if (frontends::current != nullptr) frontends::current->CanvasResized();
}

// The screen as text (UTF-8, one line per row), for assistive tools and the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_screen_text() {
  static std::string text;
  text = frontends::ScreenText(platform::screen);
  return text.c_str();
}

// The screen's generation (exact below 2^53): the page reads the text again only once it moved.
extern "C" EMSCRIPTEN_KEEPALIVE double ondrevi2_screen_generation() {
  return static_cast<double>(platform::screen.generation);
}
