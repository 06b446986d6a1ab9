// The set-up tools' program-wide state: the display metrics, the file status, the last key.
#pragma once

#include <string>

namespace setup {

struct DisplayMetrics {
  float adapterCode = 0;  // 1 CGA, 2 EGA, 3 VGA, 4 Hercules; the mode being tried while probing
  float screenHeight = 0;
  float lineScale = 0;
  float rowScale = 0;
  float aspect = 0;
};

struct SetupState {
  DisplayMetrics displayMetrics;
  std::string fileStatus;
  std::string lastKey;  // the last key read by the main loop's poll or by WaitForKey
};

extern SetupState state;

}  // namespace setup
