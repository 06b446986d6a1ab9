// A first-in, first-out queue from one thread to another that holds a fixed number of items at
// the most: Push waits while it is full, so memory stays bounded when the taker cannot keep up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace frontends {

template <class Item>
class BoundedQueue {
 public:
  explicit BoundedQueue(std::size_t most) : most_(most) {}

  // Adds `item` once there is room for it.
  void Push(Item item) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return items_.size() < most_; });
      items_.push_back(std::move(item));
    }
    changed_.notify_all();
  }

  // Takes the first item, waiting for one; nullopt once the queue is closed and empty.
  std::optional<Item> Pop() {
    std::optional<Item> item;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return closed_ || !items_.empty(); });
      if (items_.empty()) return std::nullopt;
      item = std::move(items_.front());
      items_.pop_front();
    }
    changed_.notify_all();
    return item;
  }

  // No more items come: Pop hands out those still there, then nullopt.
  void Close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
  }

 private:
  const std::size_t most_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;
  bool closed_ = false;
};

}  // namespace frontends
