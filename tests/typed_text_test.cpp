/*
 * Checks that typed UTF-8 becomes one code page 437 byte per character, and that control, unmapped
 * or malformed input yields nothing.
 */
#include "frontends/common/typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace frontends {
namespace {

TEST(TypedTextToKeysTest, Utf8ToCodePage437Keys) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string keys;
  };
  // Both overlong forms carry the bits of 0x2B, a plus sign, which a lax decoder would let
  // through. A broken sequence must not swallow the letter after it.
  const Case cases[] = {
      {"ascii", "+&aZ 9~", "+&aZ 9~"},
      {"control characters", "\t\r\x1b\x7f", ""},
      {"accented letters", "\xC3\xA9\xC3\x84\xC3\x9F", "\x82\x8E\xE1"},
      {"pound, block, box drawing", "\xC2\xA3\xE2\x96\x91\xE2\x95\x94", "\x9C\xB0\xC9"},
      {"mixed", "x\xC3\xA9y", "x\x82y"},
      {"not in the code page", "\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
      {"overlong", "\xC0\xAB\xE0\x80\xAB", ""},
      {"surrogate", "\xED\xA0\x80", ""},
      {"stray continuation",
       "\x80"
       "a",
       "a"},
      {"broken sequence",
       "\xC3"
       "a\xE2\x96",
       "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedTextToKeys(c.utf8), c.keys) << c.name;
}

}  // namespace
}  // namespace frontends
