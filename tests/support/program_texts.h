// What the program writes and shows that many tests expect, to the byte.
#pragma once

#include <string>

namespace testing_support {

// The video.dat of each adapter with the calibration's default aspect, as a first run writes it.
inline const std::string kVgaVideoDat = " 3             2.7 \r\n";
inline const std::string kEgaVideoDat = " 2             2.7 \r\n";
inline const std::string kCgaVideoDat = " 1             2.7 \r\n";
inline const std::string kHerculesVideoDat = " 4             2.7 \r\n";

// The Enter key, as the program reads it.
inline const std::string kEnter = "\r";

// The bottom row after a run-time error the program recovers from, and the row that says an
// overflow caused it.
inline const std::string kRecoveryPrompt =
    std::string(12, ' ') + "--  Press 'E' to END  --  any other key to restart  --";
inline const std::string kOverflowMessage = "--  Overflow !!!  --  Select different values.";

}  // namespace testing_support
