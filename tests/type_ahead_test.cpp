/*
 * Checks that the type-ahead buffer returns keys oldest first and refuses a sixteenth until one is
 * taken, by filling a fresh buffer and draining it through PopAll.
 */
#include "frontends/common/type_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontends {
namespace {

std::vector<std::string> PopAll(TypeAheadBuffer& buffer) {
  std::vector<std::string> keys;
  while (!buffer.Empty()) keys.push_back(buffer.Pop());
  return keys;
}

TEST(TypeAheadBuffer, HoldsFifteenKeysInOrderAndRefusesTheRest) {
  TypeAheadBuffer buffer;
  // Collects just the accepted keys, i from 0 to 14, so a refused key that got in or pushed out an
  // older one would show in the drain.
  std::vector<std::string> typed;
  for (int i = 0; i < 40; ++i) {
    // Extended keys (two characters) take one place like any other.
    std::string key = i % 5 == 0 ? std::string{'\0', static_cast<char>(59 + i)}
                                 : std::string(1, static_cast<char>('a' + i % 26));
    const bool held = buffer.Push(key);
    EXPECT_EQ(held, i < 15) << i;
    if (held) typed.push_back(key);
  }
  EXPECT_EQ(PopAll(buffer), typed);
  EXPECT_EQ(buffer.Pop(), "");
}

TEST(TypeAheadBuffer, ATakenKeyMakesRoomForOneMore) {
  TypeAheadBuffer buffer;
  for (int i = 0; i < 15; ++i) buffer.Push(std::string(1, static_cast<char>('A' + i)));
  EXPECT_FALSE(buffer.Push("x"));
  EXPECT_EQ(buffer.Pop(), "A");
  EXPECT_TRUE(buffer.Push("y"));
  EXPECT_FALSE(buffer.Push("z"));
  // A was taken and x and z were refused, which leaves the fourteen keys B to O plus y.
  const std::vector<std::string> keys = PopAll(buffer);
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), "B");
  EXPECT_EQ(keys.back(), "y");

  buffer.Push("q");
  buffer.Clear();
  EXPECT_TRUE(buffer.Empty());
  EXPECT_EQ(buffer.Pop(), "");
}

}  // namespace
}  // namespace frontends
