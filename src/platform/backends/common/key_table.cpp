/*
 * Turns a key press into the key text the program reads. Named keys are looked up by enum value in
 * a table of control characters and scan codes, whatever modifiers are down; letters give text
 * only together with Ctrl or Alt.
 */
#include "platform/backends/common/key_table.h"

#include <array>
#include <utility>

#include "platform/keys.h"

namespace platform {
namespace {

// By NamedKey, in its order: a control character, or 0 and the scan code of an extended key.
struct KeyCode {
  char control;
  int scanCode;
};
constexpr std::array<KeyCode, 26> kKeyCodes = {{
    {kEnter, 0},      {kBackspace, 0},  {kTab, 0},        {kEscape, 0},       {0, kScanF1},
    {0, kScanF1 + 1}, {0, kScanF1 + 2}, {0, kScanF1 + 3}, {0, kScanF1 + 4},   {0, kScanF1 + 5},
    {0, kScanF1 + 6}, {0, kScanF1 + 7}, {0, kScanF1 + 8}, {0, kScanF1 + 9},   {0, kScanF11},
    {0, kScanF12},    {0, kScanHome},   {0, kScanUp},     {0, kScanPageUp},   {0, kScanLeft},
    {0, kScanRight},  {0, kScanEnd},    {0, kScanDown},   {0, kScanPageDown}, {0, kScanInsert},
    {0, kScanDelete},
}};
// The rows are found by enum value, so Delete has to stay the last NamedKey for this check to
// cover them all.
static_assert(static_cast<std::size_t>(NamedKey::Delete) + 1 == kKeyCodes.size());

KeyDownOutcome Key(std::string key) {
  return {true, std::move(key)};
}

}  // namespace

std::string NamedKeyText(NamedKey key) {
  const KeyCode& code = kKeyCodes[static_cast<std::size_t>(key)];
  if (code.control != 0) return std::string(1, code.control);
  return ExtendedKey(code.scanCode);
}

KeyDownOutcome TranslateKeyPress(const KeyPress& press) {
  if (press.named) return Key(NamedKeyText(*press.named));
  // Tested before Ctrl and Alt, so a press that also reports either of them is not taken for a
  // Ctrl or Alt combination.
  if (press.altGr) return {};
  if (press.ctrl) {
    // Needs a lowercase letter: 'a' gives character 1, 'c' gives 3, 'z' gives 26.
    if (press.letter) return Key(std::string(1, static_cast<char>(*press.letter - 'a' + 1)));
    return Key({});
  }
  if (press.alt) {
    if (press.letter) return Key(ExtendedKey(*LetterScanCode(*press.letter)));
    return Key({});
  }
  return {};
}

}  // namespace platform
