// Key texts as PollKey returns them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEscape = 27;
inline constexpr char kCtrlC = 3;

// Scan codes of the extended keys.
inline constexpr int kScanF1 = 59;  // F1 to F10: 59 to 68
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;

// The two-character text of an extended key.
std::string ExtendedKey(int scanCode);

// The scan code of letter 'a' to 'z' (for Alt+letter); nullopt for anything else.
std::optional<int> LetterScanCode(char letter);

}  // namespace platform
