#include "frontends/captures/bounded_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace frontends {
namespace {

// A taker that does not keep up makes the giver wait, rather than the queue grow; nothing is
// lost or reordered, and closing hands out what is left.
TEST(BoundedQueue, HoldsNoMoreThanItsMostAndKeepsTheOrder) {
  BoundedQueue<int> queue(2);
  std::atomic<int> given{0};
  std::thread giver([&] {
    for (int i = 0; i < 5; ++i) {
      queue.Push(i);
      ++given;
    }
    queue.Close();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(given.load(), 2);

  std::vector<int> taken;
  while (const std::optional<int> item = queue.Pop()) taken.push_back(*item);
  giver.join();
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(queue.Pop(), std::nullopt);
}

}  // namespace
}  // namespace frontends
