/*
 * Decides for one keydown event whether the browser keeps it or the program gets key text from it.
 * The event's key and code are first reduced to a named key and a Latin letter, which serve both
 * the shortcut test and the common key table. The typed character is consulted last, when the
 * table leaves the press undecided. Nothing is kept between events, so each is judged alone.
 */
#include "frontends/web/page_keys.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "frontends/common/key_table.h"
#include "frontends/common/typed_text.h"
#include "platform/utf8.h"

namespace frontends {
namespace {

// KeyboardEvent.key of the keys without a character, with the older spellings some browsers
// still send.
std::optional<NamedKey> NamedKeyOf(std::string_view key) {
  struct Name {
    std::string_view name;
    NamedKey key;
  };
  static constexpr std::array<Name, 20> kNames = {{
      {"Enter", NamedKey::Enter},       {"Backspace", NamedKey::Backspace},
      {"Tab", NamedKey::Tab},           {"Escape", NamedKey::Escape},
      {"Esc", NamedKey::Escape},        {"Home", NamedKey::Home},
      {"ArrowUp", NamedKey::Up},        {"Up", NamedKey::Up},
      {"PageUp", NamedKey::PageUp},     {"ArrowLeft", NamedKey::Left},
      {"Left", NamedKey::Left},         {"ArrowRight", NamedKey::Right},
      {"Right", NamedKey::Right},       {"End", NamedKey::End},
      {"ArrowDown", NamedKey::Down},    {"Down", NamedKey::Down},
      {"PageDown", NamedKey::PageDown}, {"Insert", NamedKey::Insert},
      {"Delete", NamedKey::Delete},     {"Del", NamedKey::Delete},
  }};
  for (const Name& name : kNames) {
    if (name.name == key) return name.key;
  }
  // "F1" to "F12".
  int number = 0;
  // A typed "F" is one character long and drops out here; the '0' test refuses "F0" and "F05".
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F' || key[1] == '0') return std::nullopt;
  const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
  if (error != std::errc() || end != key.data() + key.size() || number < 1 || number > 12) {
    return std::nullopt;
  }
  // Counts on F1 to F12 being consecutive in NamedKey: "F5" gives F1 + 4.
  return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 1);
}

// The Latin letter of a letter key: the character typed where the layout has one, else the
// key's position.
std::optional<char> LetterOf(const PageKeyDown& event) {
  // A Cyrillic letter takes two bytes in UTF-8 and misses this branch; its code "KeyR" then gives
  // 'r', so Ctrl+R is recognised on that layout too.
  if (event.key.size() == 1) {
    const char c = event.key[0];
    if (c >= 'a' && c <= 'z') return c;
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' &&
      event.code[3] <= 'Z') {
    return static_cast<char>(event.code[3] - 'A' + 'a');
  }
  return std::nullopt;
}

bool IsBrowserShortcut(const PageKeyDown& event, std::optional<NamedKey> named,
                       std::optional<char> letter) {
  if (event.meta) return true;
  if (named == NamedKey::F5 || named == NamedKey::F11 || named == NamedKey::F12) return true;
  // AltGr can arrive as Ctrl with Alt, so such presses go on to the key table. The letter is lower
  // case whatever Shift does: Ctrl+Shift+R passes the test for 'r' below.
  if (!event.ctrl || event.alt) return false;
  if (named == NamedKey::F4) return true;
  if (letter == 'r' || letter == 'w') return true;
  return event.shift && (letter == 'i' || letter == 'j' || letter == 'c');
}

// Whether `key` is one character (in UTF-8) rather than the name of a key.
bool IsOneCharacter(std::string_view key) {
  std::size_t at = 0;
  return !key.empty() && platform::NextUtf8Character(key, at) && at == key.size();
}

// Empty key text leaves the event untaken, so the browser still acts on it.
PageKeyOutcome Taken(std::string key) {
  PageKeyOutcome outcome;
  outcome.taken = !key.empty();
  outcome.key = std::move(key);
  return outcome;
}

}  // namespace

PageKeyOutcome TranslatePageKeyDown(const PageKeyDown& event) {
  const std::optional<NamedKey> named = NamedKeyOf(event.key);
  const std::optional<char> letter = LetterOf(event);
  if (IsBrowserShortcut(event, named, letter)) return {};
  if (named == NamedKey::Enter && event.alt && !event.ctrl) {
    PageKeyOutcome outcome;
    outcome.taken = true;
    // Repeats of a held Alt+Enter are still taken, but they must not flip the screen back and
    // forth.
    outcome.toggleFullScreen = !event.repeat;
    return outcome;
  }
  KeyPress press;
  press.named = named;
  press.letter = letter;
  press.ctrl = event.ctrl;
  press.alt = event.alt;
  press.altGr = event.ctrl && event.alt;
  const KeyDownOutcome decided = TranslateKeyPress(press);
  if (decided.decided) return Taken(decided.key);
  // Names such as "Shift" or "Dead" stop here instead of being typed out letter by letter.
  if (!IsOneCharacter(event.key)) return {};
  return Taken(TypedTextToKeys(event.key));
}

}  // namespace frontends
