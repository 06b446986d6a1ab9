/*
 * Decodes the text character by character and gives at most one key byte for each.
 */
#include "frontends/common/typed_text.h"

#include <cstdint>
#include <optional>

#include "platform/font.h"
#include "platform/utf8.h"

namespace frontends {

std::string TypedTextToKeys(std::string_view utf8) {
  std::string keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> character = platform::NextUtf8Character(utf8, at);
    // Going on without a key relies on NextUtf8Character having moved `at` past the malformed
    // bytes; otherwise the loop would not end.
    if (!character) continue;
    if (*character >= 0x20 && *character < 0x7F) {
      keys.push_back(static_cast<char>(*character));
    } else if (const auto code = platform::Cp437UpperHalfCode(*character)) {
      keys.push_back(static_cast<char>(*code));
    }
  }
  return keys;
}

}  // namespace frontends
