#include "platform/backends/sdl/typed_text.h"

namespace platform {

std::string TypedTextToKeys(std::string_view utf8) {
  std::string keys;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Bytes of multi-byte characters are all 0x80 or above, so they never pass as ASCII.
    if (byte >= 0x20 && byte < 0x7F) keys.push_back(static_cast<char>(byte));
  }
  return keys;
}

}  // namespace platform
