#include "setup/display_setup.h"

#include "platform/graphics.h"
#include "setup/state.h"

namespace setup {

// Until the adapter dialog and calibration land: VGA with the calibration's starting aspect.
void SetUpDisplay() {
  platform::SetScreenMode(12);
  platform::SetTextSize(80, 30);
  DisplayMetrics& metrics = state.displayMetrics;
  metrics.adapterCode = 3;
  metrics.screenHeight = 480;
  metrics.lineScale = 2.4f;
  metrics.rowScale = 1.2f;
  metrics.aspect = 2.7f;
}

}  // namespace setup
