/*
 * Keys join at the back and leave at the front; Pop tests for empty first, as front() needs an
 * element.
 */
#include "frontends/common/type_ahead.h"

#include <utility>

namespace frontends {

bool TypeAheadBuffer::Push(std::string key) {
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string TypeAheadBuffer::Pop() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace frontends
