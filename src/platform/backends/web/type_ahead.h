// Keys typed ahead of the program: as many as the PC's keyboard buffer held, further keys
// dropped while it is full, so a burst of keys or a held key never makes the program lag.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

namespace platform {

class TypeAhead {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Keeps `key` unless kCapacity keys wait already.
  void Push(std::string key) {
    if (keys_.size() < kCapacity) keys_.push_back(std::move(key));
  }
  // The oldest key, or "" when none waits.
  std::string Pop() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool Empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace platform
