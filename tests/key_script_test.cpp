/*
 * Checks how a script of typed keys is turned into a list of events, each a key or an idle count,
 * and how a bad script is refused. Small helpers build the expected events from key codes, and
 * tables of scripts are run through the parser one by one. Good scripts are compared as whole
 * event lists, so order and number count as well as content. Bad ones must throw, and the message
 * is searched for the part at fault and, in many cases, its byte position.
 */
#include "frontends/common/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontends::KeyScriptEvent;
using frontends::ParseKeyScript;

// An extended key is two bytes, NUL and then the scan code. The braces build the string from
// characters; a literal beginning with NUL would be taken as empty. Codes above 127, such as 133
// for F11, keep their byte value through the cast.
std::string Ext(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
KeyScriptEvent K(std::string text) {
  return KeyScriptEvent::Key(std::move(text));
}
KeyScriptEvent Ch(int code) {
  // Parentheses matter here: with braces, the 1 would become a character of its own in front of
  // the code.
  return K(std::string(1, static_cast<char>(code)));
}

struct ScriptCase {
  const char* script;
  std::vector<KeyScriptEvent> events;
};

TEST(KeyScript, ParsesCharactersNamesBracesAndIdles) {
  // Doubled braces stand for one typed brace, so "{{enter}}" is seven typed characters and not the
  // Enter key. Different names may give one key: {ctrl-m} and {enter} are both 13. The largest
  // idle count is 2^64 - 1. Characters beyond ASCII come in as UTF-8 and go out as one code page
  // 437 byte, so the three bytes of the light shade become 176.
  const std::vector<ScriptCase> cases = {
      {"", {}},
      {"aZ1 +", {Ch('a'), Ch('Z'), Ch('1'), Ch(' '), Ch('+')}},
      {"{enter}{esc}{bs}{tab}", {Ch(13), Ch(27), Ch(8), Ch(9)}},
      {"{ctrl-a}{ctrl-c}{ctrl-m}{ctrl-z}", {Ch(1), Ch(3), Ch(13), Ch(26)}},
      {"{up}{down}{left}{right}", {K(Ext(72)), K(Ext(80)), K(Ext(75)), K(Ext(77))}},
      {"{home}{end}{pgup}{pgdn}{ins}{del}",
       {K(Ext(71)), K(Ext(79)), K(Ext(73)), K(Ext(81)), K(Ext(82)), K(Ext(83))}},
      {"{f1}{f2}{f9}{f10}{f11}{f12}",
       {K(Ext(59)), K(Ext(60)), K(Ext(67)), K(Ext(68)), K(Ext(133)), K(Ext(134))}},
      {"{alt-a}{alt-m}{alt-q}{alt-z}", {K(Ext(30)), K(Ext(50)), K(Ext(16)), K(Ext(44))}},
      {"{ENTER}{F12}{Alt-X}", {Ch(13), K(Ext(134)), K(Ext(45))}},
      {"{{}}", {Ch('{'), Ch('}')}},
      {"{{enter}}", {Ch('{'), Ch('e'), Ch('n'), Ch('t'), Ch('e'), Ch('r'), Ch('}')}},
      {"a{idle 3}b", {Ch('a'), KeyScriptEvent::Idle(3), Ch('b')}},
      {"{idle 0}{idle  12}", {KeyScriptEvent::Idle(0), KeyScriptEvent::Idle(12)}},
      {"{idle 18446744073709551615}", {KeyScriptEvent::Idle(18446744073709551615ull)}},
      {"\xE2\x96\x91\xE2\x95\x90\xC3\xA9", {Ch(176), Ch(205), Ch(130)}},  // light shade, double
                                                                          // bar, e acute
      {"\n\x7f", {Ch(10), Ch(127)}},
  };
  for (const ScriptCase& c : cases) {
    EXPECT_EQ(ParseKeyScript(c.script), c.events) << "script: " << c.script;
  }
}

TEST(KeyScript, EveryControlAndFunctionKeyName) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string name = std::string("{ctrl-") + letter + "}";
    // Control codes follow the alphabet from 1, so c gives 'c' - 'a' + 1 = 3.
    EXPECT_EQ(ParseKeyScript(name), std::vector{Ch(letter - 'a' + 1)}) << name;
  }
  // Stops at 10 because only F1 to F10 are consecutive, 59 to 68. F11 and F12 are 133 and 134, and
  // the table above covers them.
  for (int number = 1; number <= 10; ++number) {
    const std::string name = "{f" + std::to_string(number) + "}";
    EXPECT_EQ(ParseKeyScript(name), std::vector{K(Ext(58 + number))}) << name;
  }
}

struct ErrorCase {
  const char* script;
  const char* messagePart;
};

TEST(KeyScript, ErrorsNameTheBadPart) {
  // Positions are bytes counted from 1: after the two bytes of an e acute, the brace is at byte 3
  // although it is the second character. In "}}}" the first two make a pair, so the third is the
  // lone one. "{idlex}" is an unknown name, while "{idle 2x}" is an idle with a bad count.
  const std::vector<ErrorCase> cases = {
      {"ab{foo}", "unknown key name \"{foo}\" at byte 3"},
      {"{}", "unknown key name \"{}\""},
      {"{f13}", "\"{f13}\""},
      {"{f0}", "\"{f0}\""},
      {"{f01}", "\"{f01}\""},
      {"{ctrl-1}", "\"{ctrl-1}\""},
      {"{alt-}", "\"{alt-}\""},
      {"{alt-ab}", "\"{alt-ab}\""},
      {"{ enter}", "\"{ enter}\""},
      {"{idlex}", "\"{idlex}\""},
      {"}", "lone \"}\" at byte 1"},
      {"ab}c", "lone \"}\" at byte 3"},
      {"}}}", "lone \"}\" at byte 3"},
      {"x{enter", "unterminated \"{\" at byte 2"},
      {"{a{b}", "unterminated \"{\" at byte 1"},
      {"{", "unterminated \"{\" at byte 1"},
      {"{idle}", "bad idle count in \"{idle}\" at byte 1"},
      {"a{idle }", "bad idle count in \"{idle }\" at byte 2"},
      {"ab{idle -1}", "bad idle count in \"{idle -1}\" at byte 3"},
      {"{enter}{IDLE x}", "bad idle count in \"{IDLE x}\" at byte 8"},
      {"{idle 2x}", "bad idle count in \"{idle 2x}\" at byte 1"},
      {"{idle 1.5}", "bad idle count in \"{idle 1.5}\" at byte 1"},
      {"xyz{idle 1 2}", "bad idle count in \"{idle 1 2}\" at byte 4"},
      {"\xC3\xA9{idle 99999999999999999999}",
       "idle count too large in \"{idle 99999999999999999999}\" at byte 3"},
      {"a\xFF", "invalid UTF-8 at byte 2"},
      {"\xC3", "invalid UTF-8 at byte 1"},
      {"\xC0\x80", "invalid UTF-8 at byte 1"},                          // overlong
      {"\xED\xA0\x80", "invalid UTF-8 at byte 1"},                      // surrogate
      {"\xE2\x82\xACx", "U+20AC at byte 1 has no code page 437 code"},  // euro sign
      {"\xE2\x98\xBA", "U+263A"},  // the smiley is a control code, not a typed character
  };
  for (const ErrorCase& c : cases) {
    try {
      ParseKeyScript(c.script);
      // Reached only when the parser accepts the script. An exception of another type is not
      // caught below and fails the test as well.
      ADD_FAILURE() << "no error for: " << c.script;
    } catch (const frontends::KeyScriptError& error) {
      // A search for a part, so the wording around it may change without breaking the table.
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
          << "script: " << c.script << "\nmessage: " << error.what();
    }
  }
}

}  // namespace
