#include "setup/calibrate_aspect.h"

#include <cmath>

#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/rounding.h"
#include "platform/text.h"
#include "setup/state.h"
#include "setup/text_rows.h"
#include "setup/wait_for_key.h"

namespace setup {
namespace {

using platform::Divide;
using platform::StoreSingle;
using platform::Then;

void DrawRing(float degreeFactor) {
  for (float angle = 0; angle <= 360; angle = StoreSingle(angle + 5.0L)) {
    const long double radians = static_cast<long double>(angle) * degreeFactor;
    platform::PlotPoint(StoreSingle(80.0L * platform::Cosine(radians)),
                        StoreSingle(80.0L * platform::Sine(radians)));
  }
}

}  // namespace

void CalibrateAspect() {
  platform::RunAsSetupTools([] {
    DisplayMetrics& metrics = state.displayMetrics;
    platform::ClearScreen();
    platform::SetViewport(0, platform::RoundToInt(17.0L * metrics.lineScale), 639,
                          platform::RoundToInt(metrics.screenHeight - 9.0L * metrics.lineScale));
    platform::LocateCursor(1, 15);
    platform::PrintText("Use the + and - keys to control the x dimension.", Then::EndLine);
    platform::LocateCursor(BottomRow(), 13);
    platform::PrintText("Press <ENTER> when the points appear to form a circle.", Then::StayOnLine);
    const float degreeFactor = StoreSingle(std::atan(1.0) / 45.0);
    metrics.aspect = 2.7f;
    for (;;) {
      platform::SetWorldWindow(StoreSingle(Divide(-400.0L, metrics.aspect)), -100,
                               StoreSingle(Divide(400.0L, metrics.aspect)), 100);
      DrawRing(degreeFactor);
      WaitForKey(platform::KeyQuestion::kSomeKeys);
      if (state.lastKey == "+") {
        metrics.aspect = StoreSingle(metrics.aspect + static_cast<long double>(0.05f));
      } else if (state.lastKey == "-") {
        metrics.aspect = StoreSingle(metrics.aspect + static_cast<long double>(-0.05f));
      } else if (state.lastKey == std::string(1, platform::kEnter)) {
        platform::ResetViewport();
        platform::ClearScreen();
        return;
      }
      platform::FillBox(StoreSingle(Divide(-400.0L, metrics.aspect)), -90,
                        StoreSingle(Divide(400.0L, metrics.aspect)), 90, 0);
    }
  });
}

}  // namespace setup
