// Eight pixels of one byte each handled at once as a 64-bit word.
#pragma once

#include <cstdint>
#include <cstring>

namespace frontends {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

inline std::uint64_t LoadWord(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline void StoreWord(std::uint64_t word, std::uint8_t* bytes) {
  std::memcpy(bytes, &word, sizeof word);
}

// 0xFF in each byte of `word` that is not 0, else 0x00. No carry crosses a byte: each sum is
// at most 0x7F + 0x7F.
inline std::uint64_t NonZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F * kEveryByte;
  const std::uint64_t top = (((word & kLow7) + kLow7) | word) & (0x80 * kEveryByte);
  return (top >> 7) * 0xFF;
}

}  // namespace frontends
