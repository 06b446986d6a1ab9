// The one byte of the PC's BIOS data area the program touches: its record of the video mode
// (segment 0040h, offset 0049h). Kept as a plain variable here; mode switches update it the
// way the BIOS would, except for the Hercules mode, which the BIOS does not know.
#pragma once

#include <cstdint>

namespace platform {

struct BiosDataArea {
  std::uint8_t videoMode = 3;  // 80 x 25 colour text
};

extern BiosDataArea bios;

}  // namespace platform
