// The key script of a headless run: the keys typed, in order, as one text.
//
// Characters stand for themselves; "{name}" stands for a key that has no character of its own:
// {enter} {esc} {bs} {tab}, {ctrl-a} to {ctrl-z}, {up} {down} {left} {right} {home} {end}
// {pgup} {pgdn} {ins} {del}, {f1} to {f12}, {alt-a} to {alt-z}. Names ignore case. "{{" and
// "}}" stand for the braces themselves. "{idle N}" makes the next N polls find no key.
// Non-ASCII characters are written in UTF-8 and stand for their code page 437 code (128-255),
// so "░" types code 176.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace frontends {

// One step of a script: a key text as PollKey returns it, or a run of polls finding no key.
struct KeyScriptEvent {
  std::string key;              // empty for an idle
  std::uint64_t idlePolls = 0;  // polls that find no key (0 for a key)

  static KeyScriptEvent Key(std::string text) { return {std::move(text), 0}; }
  static KeyScriptEvent Idle(std::uint64_t polls) { return {std::string(), polls}; }
  bool operator==(const KeyScriptEvent&) const = default;
};

// A script that cannot be read; the message names the offending part and its byte position.
struct KeyScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses `script`. Raises KeyScriptError for an unknown name, a "}" that is not doubled, an
// unterminated "{", a bad idle count, invalid UTF-8, or a character code page 437 lacks.
std::vector<KeyScriptEvent> ParseKeyScript(std::string_view script);

// The key text of `name` as written between the braces (without them), or "" when there is no
// key of that name.
std::string KeyOfName(std::string_view name);

// `key` (a key text as PollKey returns it) as the script writes it: the character itself, its
// UTF-8 for codes 128 to 255, "{{" or "}}" for a brace, else its name in braces ("{enter}",
// "{ctrl-c}", "{f1}", "{alt-x}"); "" for a key text the script cannot write.
std::string KeyScriptText(std::string_view key);

}  // namespace frontends
