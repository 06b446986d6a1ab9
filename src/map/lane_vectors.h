// The vectors the fast step works with, with the compiler's vector extensions (GCC and Clang both
// build them): W lanes (2 or 8) of a double, of a float, of a lane mask. The compilers split them
// into the instruction set's registers (N doubles a register: 2 for SSE2 and WebAssembly SIMD, 4
// for AVX2, 8 for AVX-512), so that the lanes' chains run side by side; comparisons are split by
// hand (GCC would take a comparison wider than a register lane by lane).
#pragma once

#include <cstdint>

#include "map/lanes.h"

// GCC and Clang note that a vector wider than the baseline's registers is passed differently
// where the target has wider ones. These vectors never cross a call between separately built
// code: every function taking them is inline in the file that uses it, within one instruction
// set.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace map::vec {

// W lanes.
template <int W>
struct LanesOf;

template <>
struct LanesOf<2> {
  typedef double Doubles __attribute__((vector_size(16)));
  typedef float Floats __attribute__((vector_size(8)));
  // A comparison gives -1 (every bit set) where it holds, 0 where not.
  typedef std::int64_t Mask __attribute__((vector_size(16)));
  typedef std::uint64_t Bits __attribute__((vector_size(16)));
};

template <>
struct LanesOf<8> {
  typedef double Doubles __attribute__((vector_size(64)));
  typedef float Floats __attribute__((vector_size(32)));
  typedef std::int64_t Mask __attribute__((vector_size(64)));
  typedef std::uint64_t Bits __attribute__((vector_size(64)));
};

// One register's worth.
template <int N>
struct RegisterOf;

template <>
struct RegisterOf<2> {
  typedef double Doubles __attribute__((vector_size(16)));
  typedef std::int64_t Mask __attribute__((vector_size(16)));
};

template <>
struct RegisterOf<4> {
  typedef double Doubles __attribute__((vector_size(32)));
  typedef std::int64_t Mask __attribute__((vector_size(32)));
};

template <>
struct RegisterOf<8> {
  typedef double Doubles __attribute__((vector_size(64)));
  typedef std::int64_t Mask __attribute__((vector_size(64)));
};

}  // namespace map::vec
