/*
 * Turns UTF-8 text into code page 437 keys, one byte a character. Printable ASCII passes
 * unchanged, other characters are looked up in the code page's upper half, and what has no code
 * there is dropped. Malformed input is skipped a byte at a time, so the text after it still comes
 * through.
 */
#include "platform/backends/sdl/typed_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/font.h"

namespace platform {
namespace {

// Decodes the character starting at utf8[at] and moves `at` past it; nullopt (having moved past
// one byte) for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextCharacter(std::string_view utf8, std::size_t& at) {
  // Needs at < utf8.size(). Moving on before any check guarantees that the caller's loop ends.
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
  // `at` moves only on success; after a failure the bytes behind the lead are tried again as
  // leads.
  std::size_t next = at;
  for (int i = 0; i < length; ++i, ++next) {
    if (next >= utf8.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(utf8[next]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    // Each byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 = 0xE9, é.
    value = (value << 6) | (byte & 0x3F);
  }
  // `smallest` catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at = next;
  return value;
}

// The code page's upper half, looked up by character.
std::optional<std::uint8_t> UpperHalfCode(char32_t character) {
  // Built once, on the first call.
  static const std::array<char32_t, 128> kUpperHalf = [] {
    std::array<char32_t, 128> table{};
    for (int code = 128; code < 256; ++code) {
      table[static_cast<std::size_t>(code - 128)] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    }
    return table;
  }();
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<std::uint8_t>(128 + i);
  }
  return std::nullopt;
}

}  // namespace

std::string TypedTextToKeys(std::string_view utf8) {
  std::string keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> character = NextCharacter(utf8, at);
    if (!character) continue;
    if (*character >= 0x20 && *character < 0x7F) {
      keys.push_back(static_cast<char>(*character));
    } else if (const auto code = UpperHalfCode(*character)) {
      keys.push_back(static_cast<char>(*code));
    }
  }
  return keys;
}

}  // namespace platform
