// Decoding UTF-8 text that is turned into code page 437 keys (typed text, key scripts).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// Decodes the character starting at utf8[at] and moves `at` past it; nullopt (having moved past
// one byte) for a malformed, overlong or surrogate sequence.
std::optional<char32_t> NextUtf8Character(std::string_view utf8, std::size_t& at);

}  // namespace platform
