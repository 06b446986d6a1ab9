// Scripts are parsed completely before a run starts, so a typo stops the run before anything
// happens instead of part-way through it.
#include "frontends/common/key_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/font.h"
#include "platform/keys.h"
#include "platform/utf8.h"

namespace frontends {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, which a plain char of a UTF-8
  // sequence can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The letter of "<prefix>x" for x in a to z, or nullopt.
std::optional<char> PrefixedLetter(std::string_view name, std::string_view prefix) {
  // The exact length refuses both "ctrl-" and "ctrl-ab", so back() is the one letter after the
  // prefix.
  if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return std::nullopt;
  const char letter = name.back();
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return letter;
}

// 1 to 12 for "f1" to "f12", or nullopt.
std::optional<int> FunctionKeyNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f') return std::nullopt;
  // from_chars would read "f01" as 1; a leading zero is refused so that each function key has one
  // spelling.
  if (name[1] == '0') return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  if (number < 1 || number > 12) return std::nullopt;
  return number;
}

std::string Position(std::size_t offset) {
  // Offsets count from 0, the positions in messages from 1.
  return "at byte " + std::to_string(offset + 1);
}

std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

// "idle N" -> N; nullopt when `name` is not an idle at all; raises for a bad count, naming
// the idle as written and its position, `offset` being that of its "{".
std::optional<std::uint64_t> IdleCount(std::string_view name, std::string_view written,
                                       std::size_t offset) {
  std::string_view rest = name;
  if (!rest.starts_with("idle")) return std::nullopt;
  rest.remove_prefix(4);
  // A word such as "idler" is left to the key names, while a bare "idle" goes on and fails below
  // for want of a count.
  if (!rest.empty() && rest[0] != ' ') return std::nullopt;
  while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
  const std::string where = "\"{" + std::string(written) + "}\" " + Position(offset);
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
  // On overflow from_chars still moves `end` past all the digits, so 99999999999999999999 passes
  // this test and is reported as too large below, while the same digits followed by "x" are a bad
  // count. A minus sign is an invalid argument for an unsigned type and ends here too.
  if (rest.empty() || error == std::errc::invalid_argument || end != rest.data() + rest.size()) {
    throw KeyScriptError("bad idle count in " + where + ": N must be a non-negative integer");
  }
  if (error == std::errc::result_out_of_range) {
    throw KeyScriptError("idle count too large in " + where);
  }
  return count;
}

}  // namespace

// Tries the named control keys, then the letter and function key patterns, then the cursor keys.
// An empty result means no such key, which ParseKeyScript turns into an error. KeyScriptText
// searches its names through this function, so a change to a key's code here carries over to it.
std::string KeyOfName(std::string_view written) {
  const std::string name = Lower(written);
  if (name == "enter") return std::string(1, platform::kEnter);
  if (name == "esc") return std::string(1, platform::kEscape);
  if (name == "bs") return std::string(1, platform::kBackspace);
  if (name == "tab") return std::string(1, platform::kTab);
  if (const auto letter = PrefixedLetter(name, "ctrl-")) {
    // Control letters are the codes 1 to 26: "ctrl-c" gives 3. KeyScriptText reverses this sum.
    return std::string(1, static_cast<char>(*letter - 'a' + 1));
  }
  if (const auto letter = PrefixedLetter(name, "alt-"))
    return platform::ExtendedKey(*platform::LetterScanCode(*letter));
  if (const auto number = FunctionKeyNumber(name)) {
    // F1 to F10 are counted up from kScanF1, so "f10" is kScanF1 + 9; F11 and F12 have scan codes
    // of their own.
    if (*number <= 10) return platform::ExtendedKey(platform::kScanF1 + *number - 1);
    return platform::ExtendedKey(*number == 11 ? platform::kScanF11 : platform::kScanF12);
  }
  struct Named {
    std::string_view name;
    int scanCode;
  };
  static constexpr std::array<Named, 10> kCursorKeys = {{
      {"up", platform::kScanUp},
      {"down", platform::kScanDown},
      {"left", platform::kScanLeft},
      {"right", platform::kScanRight},
      {"home", platform::kScanHome},
      {"end", platform::kScanEnd},
      {"pgup", platform::kScanPageUp},
      {"pgdn", platform::kScanPageDown},
      {"ins", platform::kScanInsert},
      {"del", platform::kScanDelete},
  }};
  for (const Named& key : kCursorKeys) {
    if (key.name == name) return platform::ExtendedKey(key.scanCode);
  }
  return std::string();
}

std::string KeyScriptText(std::string_view key) {
  // A key text of two bytes, the first of them 0, is an extended key and can only be written by
  // name.
  if (key.size() == 2 && key[0] == 0) {
    // Built at the first call and kept. A name added to KeyOfName for an extended key must be
    // added here too, or that key comes out as an empty string.
    static const std::vector<std::string> kNames = [] {
      std::vector<std::string> names = {"up",  "down", "left", "right", "home",
                                        "end", "pgup", "pgdn", "ins",   "del"};
      for (int number = 1; number <= 12; ++number) names.push_back("f" + std::to_string(number));
      for (char letter = 'a'; letter <= 'z'; ++letter)
        names.push_back(std::string("alt-") + letter);
      return names;
    }();
    for (const std::string& name : kNames) {
      if (KeyOfName(name) == key) return "{" + name + "}";
    }
    return std::string();
  }
  if (key.size() != 1) return std::string();
  const auto code = static_cast<unsigned char>(key[0]);
  // These cases come before the test for control letters, so a key with its own name that has a
  // code from 1 to 26 is not written as a "ctrl-" name.
  switch (code) {
    case platform::kEnter:
      return "{enter}";
    case platform::kEscape:
      return "{esc}";
    case platform::kBackspace:
      return "{bs}";
    case platform::kTab:
      return "{tab}";
    case '{':
      return "{{";
    case '}':
      return "}}";
    default:
      break;
  }
  if (code >= 1 && code <= 26)
    return std::string("{ctrl-") + static_cast<char>('a' + code - 1) + "}";
  // The parser takes a byte below 0x80, braces aside, as itself, so this reads back as the same
  // key.
  if (code < 0x80) return std::string(key);
  // Two bytes of UTF-8: every character of the upper half lies below U+0800 but for a few
  // symbols, which take three.
  const char32_t character = platform::Cp437ToUnicode(code);
  // Code 176 is U+2591 and takes the three-byte branch: E2, 96, 91. U+00E9 takes the two-byte one:
  // C3, A9.
  std::string utf8;
  if (character < 0x800) {
    utf8 += static_cast<char>(0xC0 | (character >> 6));
  } else {
    utf8 += static_cast<char>(0xE0 | (character >> 12));
    utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
  }
  utf8 += static_cast<char>(0x80 | (character & 0x3F));
  return utf8;
}

// Walks the script by byte offset; each turn adds one event and moves `offset` past the text it
// came from, or raises. No partial list is returned.
std::vector<KeyScriptEvent> ParseKeyScript(std::string_view script) {
  std::vector<KeyScriptEvent> events;
  std::size_t offset = 0;
  while (offset < script.size()) {
    const char c = script[offset];
    if (c == '{') {
      // The doubled brace is tested first, so "{{enter}" is a typed "{", the five letters and then
      // a lone "}", reported at byte 8.
      if (offset + 1 < script.size() && script[offset + 1] == '{') {
        events.push_back(KeyScriptEvent::Key("{"));
        offset += 2;
        continue;
      }
      const std::size_t close = script.find('}', offset + 1);
      const std::size_t nextOpen = script.find('{', offset + 1);
      // A second "{" before the "}" means the first was never closed: "{up{down}" fails at byte 1.
      // With no further "{", nextOpen is npos, the largest value, and the comparison is false.
      if (close == std::string_view::npos || nextOpen < close) {
        throw KeyScriptError("unterminated \"{\" " + Position(offset));
      }
      const std::string_view written = script.substr(offset + 1, close - offset - 1);
      // Matching uses the lowered copy, messages the text as written. Idles go first because
      // KeyOfName does not know them.
      if (const auto idle = IdleCount(Lower(written), written, offset)) {
        events.push_back(KeyScriptEvent::Idle(*idle));
      } else {
        std::string key = KeyOfName(written);
        // An empty name, "{}", ends here as well.
        if (key.empty()) {
          throw KeyScriptError("unknown key name \"{" + std::string(written) + "}\" " +
                               Position(offset));
        }
        events.push_back(KeyScriptEvent::Key(std::move(key)));
      }
      offset = close + 1;
    } else if (c == '}') {
      if (offset + 1 >= script.size() || script[offset + 1] != '}') {
        throw KeyScriptError("lone \"}\" " + Position(offset) + " (write \"}}\" for a brace)");
      }
      events.push_back(KeyScriptEvent::Key("}"));
      offset += 2;
    } else if (static_cast<unsigned char>(c) < 0x80) {
      events.push_back(KeyScriptEvent::Key(std::string(1, c)));
      ++offset;
    } else {
      // Kept because decoding moves `offset`, while the messages must point at the character's
      // first byte.
      const std::size_t start = offset;
      const std::optional<char32_t> character = platform::NextUtf8Character(script, offset);
      if (!character) throw KeyScriptError("invalid UTF-8 " + Position(start));
      const auto code = platform::Cp437UpperHalfCode(*character);
      if (!code) {
        throw KeyScriptError("character " + CodePointName(*character) + " " + Position(start) +
                             " has no code page 437 code");
      }
      events.push_back(KeyScriptEvent::Key(std::string(1, static_cast<char>(*code))));
    }
  }
  return events;
}

}  // namespace frontends
