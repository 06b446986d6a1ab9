/*
 * Looks adapters up in one constant table, by enum value as the index or by scanning for the name;
 * a compile-time check keeps the table's order and the enum's the same.
 */
#include "platform/adapters.h"

namespace platform {

static_assert(
    [] {
      for (std::size_t i = 0; i < kAdapters.size(); ++i) {
        if (kAdapters[i].adapter != static_cast<Adapter>(i)) return false;
      }
      return true;
    }(),
    "the table lists the adapters in the order of the enum");

AdapterState Offers(Adapter which) {
  return kAdapters[static_cast<std::size_t>(which)].offers;
}

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterEntry& entry : kAdapters) {
    // The match is exact, case included: "VGA" finds nothing.
    if (entry.name == name) return entry.adapter;
  }
  return std::nullopt;
}

std::string AdapterNames() {
  std::string names;
  for (std::size_t i = 0; i < kAdapters.size(); ++i) {
    if (i > 0) names += i + 1 == kAdapters.size() ? " or " : ", ";
    names += kAdapters[i].name;
  }
  return names;
}

}  // namespace platform
