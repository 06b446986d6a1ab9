/*
 * Decodes one character per call: the lead byte gives the number of following bytes and the top
 * bits, each following byte adds six bits, and `at` passes them only once the whole value is
 * accepted.
 */
#include "platform/utf8.h"

namespace platform {

std::optional<char32_t> NextUtf8Character(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 1;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  std::size_t next = at;
  for (int i = 0; i < length; ++i, ++next) {
    if (next >= utf8.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(utf8[next]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte & 0x3F);
  }
  // `smallest` catches overlong forms: C0 80 decodes to 0, below 0x80, so it is refused with `at`
  // just past C0.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at = next;
  return value;
}

}  // namespace platform
