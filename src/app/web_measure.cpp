// The plot reads the view at its own animation frames; a frame drawn only tells the page that
// there is something new, so a program that waits costs the plot nothing.
#include "app/web_measure.h"

#include <emscripten/emscripten.h>

#include <string>

#include "measure/page_feed.h"

// clang-format off
EM_JS(void, TellThePlot, (), {
  if (Module.ondrevi2Measured) Module.ondrevi2Measured();
});
// clang-format on

namespace app {
namespace {

measure::PageFeed feed;
std::string traceText;

}  // namespace

void FeedThePage(program::RunOptions& options) {
  feed.BeginRun();
  options.frameDrawn = [](std::int64_t frame) {
    feed.FrameDrawn(frame);
    TellThePlot();
  };
  options.frameEnded = [](std::int64_t frame, std::int64_t idleIterations) {
    feed.FrameEnded(frame, idleIterations);
  };
}

}  // namespace app

// The view of doubles (measure/page_feed.h); it stays where it is.
extern "C" EMSCRIPTEN_KEEPALIVE const double* ondrevi2_measure_view() {
  return app::feed.View();
}

// Rows [from, from + count) of the run's trace as it stands, the header before row 0; the
// length in bytes with ondrevi2_trace_text_length. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_trace_text(double from, double count) {
  app::traceText =
      app::feed.TraceText(static_cast<std::int64_t>(from), static_cast<std::int64_t>(count));
  return app::traceText.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE double ondrevi2_trace_text_length() {
  return static_cast<double>(app::traceText.size());
}
