#include "platform/keys.h"

#include <array>

namespace platform {

std::string ExtendedKey(int scanCode) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scanCode);
  return key;
}

std::optional<int> LetterScanCode(char letter) {
  // Scan codes of the letter keys on the PC keyboard, a to z.
  static constexpr std::array<int, 26> kScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                     36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                     31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return kScanCodes[static_cast<std::size_t>(letter - 'a')];
}

}  // namespace platform
