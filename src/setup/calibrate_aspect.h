// The aspect calibration: a ring of dots widened or narrowed with "+" and "-" until it looks
// round; Enter keeps the value in displayMetrics.aspect. Set-up-tools code.
#pragma once

namespace setup {

void CalibrateAspect();

}  // namespace setup
