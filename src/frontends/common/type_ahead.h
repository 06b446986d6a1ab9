// The keys typed ahead of the program, held as a PC's keyboard buffer held them: at most 15,
// and keys typed while it is full are refused, so a burst of typing or a held key with
// auto-repeat can never make the program lag behind the keyboard.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace frontends {

class TypeAheadBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Holds `key` (the key text the program polls) unless the buffer is full; returns whether
  // it was held.
  bool Push(std::string key);
  // The oldest key held, taken out; "" when none is.
  std::string Pop();
  bool Empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace frontends
