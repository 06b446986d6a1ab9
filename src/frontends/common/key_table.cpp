/*
 * Turns a key press into the text the program reads, testing for a named key, AltGr, Ctrl and Alt
 * in that order, so that the first match decides. Named keys are looked up by position in a table;
 * letters with Ctrl or Alt are worked out from the letter.
 */
#include "frontends/common/key_table.h"

#include <array>
#include <utility>

#include "platform/keys.h"

namespace frontends {
namespace {

// By NamedKey, in its order: a control character, or 0 and the scan code of an extended key.
struct KeyCode {
  char control;
  int scanCode;
};
constexpr std::array<KeyCode, 26> kKeyCodes = {{
    {platform::kEnter, 0},      {platform::kBackspace, 0},  {platform::kTab, 0},
    {platform::kEscape, 0},     {0, platform::kScanF1},     {0, platform::kScanF1 + 1},
    {0, platform::kScanF1 + 2}, {0, platform::kScanF1 + 3}, {0, platform::kScanF1 + 4},
    {0, platform::kScanF1 + 5}, {0, platform::kScanF1 + 6}, {0, platform::kScanF1 + 7},
    {0, platform::kScanF1 + 8}, {0, platform::kScanF1 + 9}, {0, platform::kScanF11},
    {0, platform::kScanF12},    {0, platform::kScanHome},   {0, platform::kScanUp},
    {0, platform::kScanPageUp}, {0, platform::kScanLeft},   {0, platform::kScanRight},
    {0, platform::kScanEnd},    {0, platform::kScanDown},   {0, platform::kScanPageDown},
    {0, platform::kScanInsert}, {0, platform::kScanDelete},
}};
// Delete has to stay last in the enum for this to catch a key added without its row; the order of
// the rows is not checked.
static_assert(static_cast<std::size_t>(NamedKey::Delete) + 1 == kKeyCodes.size());

KeyDownOutcome Key(std::string key) {
  return {true, std::move(key)};
}

}  // namespace

std::string NamedKeyText(NamedKey key) {
  const KeyCode& code = kKeyCodes[static_cast<std::size_t>(key)];
  if (code.control != 0) return std::string(1, code.control);
  return platform::ExtendedKey(code.scanCode);
}

KeyDownOutcome TranslateKeyPress(const KeyPress& press) {
  if (press.named) return Key(NamedKeyText(*press.named));
  // Comes before the Ctrl test because Ctrl and Alt together count as AltGr too.
  if (press.altGr) return {};
  if (press.ctrl) {
    // 'a' gives 1, 'c' 3 and 'z' 26, which holds for lower case only.
    if (press.letter) return Key(std::string(1, static_cast<char>(*press.letter - 'a' + 1)));
    return Key({});
  }
  if (press.alt) {
    if (press.letter) return Key(platform::ExtendedKey(*platform::LetterScanCode(*press.letter)));
    return Key({});
  }
  return {};
}

}  // namespace frontends
