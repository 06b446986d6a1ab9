// The one key table of the window and the browser.
#include "frontends/common/key_table.h"

#include <gtest/gtest.h>

#include <string>

namespace frontends {
namespace {

// NUL and then the scan code, built from characters because a literal starting with NUL would end
// at once.
std::string Extended(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

TEST(KeyTableTest, PressesBecomeTheProgramsKeys) {
  // The two results are separate. Decided with an empty key means the press is settled and gives
  // nothing; undecided means the press is left to the text it types.
  struct Case {
    const char* name;
    KeyPress press;
    bool decided;
    std::string key;
  };
  const auto named = [](NamedKey key) {
    KeyPress press;
    press.named = key;
    return press;
  };
  // The named key stays at its default, so these presses are told apart by letter and modifiers
  // alone.
  const auto letter = [](char c, bool ctrl, bool alt, bool altGr = false) {
    KeyPress press;
    press.letter = c;
    press.ctrl = ctrl;
    press.alt = alt;
    press.altGr = altGr;
    return press;
  };
  KeyPress ctrlEnter = named(NamedKey::Enter);
  ctrlEnter.ctrl = true;
  // No letter is set for a digit, so only the modifier is left to decide on.
  KeyPress ctrlDigit;
  ctrlDigit.ctrl = true;
  KeyPress altDigit;
  altDigit.alt = true;
  // Ctrl with a letter gives its place in the alphabet, so c is \x03 and z is \x1a. Alt with a
  // letter gives an extended key by keyboard position, so the codes are not in alphabetical order:
  // q is 16 and x is 45. AltGr wins over Ctrl and Alt: with all three set, q stays undecided, or
  // characters typed with AltGr would be lost.
  const Case cases[] = {
      {"Enter", named(NamedKey::Enter), true, "\r"},
      {"Ctrl+Enter is Enter", ctrlEnter, true, "\r"},
      {"Backspace", named(NamedKey::Backspace), true, "\b"},
      {"Tab", named(NamedKey::Tab), true, "\t"},
      {"Escape", named(NamedKey::Escape), true, "\x1b"},
      {"F1", named(NamedKey::F1), true, Extended(59)},
      {"F10", named(NamedKey::F10), true, Extended(68)},
      {"F11", named(NamedKey::F11), true, Extended(133)},
      {"F12", named(NamedKey::F12), true, Extended(134)},
      {"Home", named(NamedKey::Home), true, Extended(71)},
      {"Up", named(NamedKey::Up), true, Extended(72)},
      {"PageUp", named(NamedKey::PageUp), true, Extended(73)},
      {"Left", named(NamedKey::Left), true, Extended(75)},
      {"Right", named(NamedKey::Right), true, Extended(77)},
      {"End", named(NamedKey::End), true, Extended(79)},
      {"Down", named(NamedKey::Down), true, Extended(80)},
      {"PageDown", named(NamedKey::PageDown), true, Extended(81)},
      {"Insert", named(NamedKey::Insert), true, Extended(82)},
      {"Delete", named(NamedKey::Delete), true, Extended(83)},
      {"Ctrl+C", letter('c', true, false), true, "\x03"},
      {"Ctrl+A", letter('a', true, false), true, "\x01"},
      {"Ctrl+Z", letter('z', true, false), true, "\x1a"},
      {"Alt+X", letter('x', false, true), true, Extended(45)},
      {"Alt+Q", letter('q', false, true), true, Extended(16)},
      {"Ctrl with a key that is no letter", ctrlDigit, true, ""},
      {"Alt with a key that is no letter", altDigit, true, ""},
      {"AltGr types its character", letter('q', true, true, true), false, ""},
      {"a plain letter is its typed text", letter('a', false, false), false, ""},
      {"nothing at all", KeyPress{}, false, ""},
  };
  for (const Case& c : cases) {
    const KeyDownOutcome outcome = TranslateKeyPress(c.press);
    EXPECT_EQ(outcome.decided, c.decided) << c.name;
    // Compared as strings with their length, so the NUL that begins an extended key counts and an
    // empty key differs from it.
    EXPECT_EQ(outcome.key, c.key) << c.name;
  }
}

}  // namespace
}  // namespace frontends
