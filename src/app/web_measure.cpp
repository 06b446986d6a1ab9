// The plot reads the view at its own animation frames; a frame drawn only tells the page that
// there is something new, so a program that waits costs the plot nothing.
#include "app/web_measure.h"

#include <emscripten/emscripten.h>

#include <string>

#include "frontends/web/page_api.h"
#include "measure/page_feed.h"

namespace app {
namespace {

measure::PageFeed feed;
std::string traceText;

}  // namespace

void FeedThePage(program::RunOptions& options) {
  feed.BeginRun();
  options.frameDrawn = [](std::int64_t frame) {
    feed.FrameDrawn(frame);
    frontends::TellThePage(frontends::page_event::kMeasured);
  };
  options.frameEnded = [](std::int64_t frame, std::int64_t idleIterations) {
    feed.FrameEnded(frame, idleIterations);
  };
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const double* ondrevi2_measure_view() {
  return app::feed.View();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ondrevi2_trace_text(double from, double count) {
  app::traceText =
      app::feed.TraceText(static_cast<std::int64_t>(from), static_cast<std::int64_t>(count));
  return app::traceText.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE double ondrevi2_trace_text_length() {
  return static_cast<double>(app::traceText.size());
}
