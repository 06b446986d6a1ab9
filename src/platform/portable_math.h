// Sine, cosine and natural logarithm in double precision from the basic operations alone, so
// that a measurement gives the same bits on every edition (the C libraries of Linux and of
// WebAssembly may differ in the last bit of theirs, and a result printed to its last digit
// shows it). Accurate to a few units in the last place; not the program's own arithmetic, which
// keeps its library calls.
#pragma once

namespace platform {

struct PortableSineAndCosine {
  double sine;
  double cosine;
};

// For |x| below 2^19 (a measurement's angles); beyond, the reduction loses digits.
PortableSineAndCosine PortableSinCos(double x);

// For x above 0 and finite.
double PortableLog(double x);

}  // namespace platform
