// Typed text (UTF-8, as a window system delivers it) turned into ordinary keys.
#pragma once

#include <string>
#include <string_view>

namespace frontends {

// One key (one code page 437 byte) per character of `utf8` that the keyboard can type: the
// printable ASCII characters and the characters of codes 128 to 255. Control characters,
// characters the code page lacks and malformed UTF-8 give no key.
std::string TypedTextToKeys(std::string_view utf8);

}  // namespace frontends
