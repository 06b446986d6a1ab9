// What a map is made of: two axes of start quantities, the kind of time measured, the start
// velocity, the time limit and the step; and how a cell of the grid turns into a start of the
// program's run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace map {

enum class Quantity { Angle1, Angle2, Ratio, Mass, DOmega };

// "angle1", "angle2", "ratio", "mass", "domega".
std::string_view QuantityName(Quantity quantity);
// The axis label of the picture, with its unit ("angle1 (rad)").
std::string QuantityLabel(Quantity quantity);

// CELLS cells from FROM to TO; cell i stands for the single nearest to
// FROM + (TO - FROM) * (i + 0.5) / CELLS, the middle of its stretch.
struct Axis {
  Quantity quantity = Quantity::Angle1;
  double from = 0;
  double to = 0;
  int cells = 1;
};

float AxisValue(const Axis& axis, int index);

enum class Until { Part, Flip };

struct MapSettings {
  Axis x{Quantity::Angle1, -3.14159265358979, 3.14159265358979, 512};
  Axis y{Quantity::Angle2, -3.14159265358979, 3.14159265358979, 512};
  Until until = Until::Part;
  float omega = 7;         // the upper rod's start velocity, rad/s
  double seconds = 20;     // the limit of simulated time
  double step = 0.02;      // the step as given, for the times written
  float stepSize = 0.02f;  // the step as the program holds it
  int threads = 0;         // 0: one per core the process may use
};

// The frames a cell runs at most: those whose time (frames x step) is at most `seconds`.
std::int64_t FrameLimit(const MapSettings& settings);

// The time of `frames` frames, as the CSV writes it ("3.42").
std::string FramesAsSeconds(const MapSettings& settings, std::int64_t frames);

// The start of one cell: the program's start (both rods hanging, the upper turning at `omega`,
// the lower at rest, the second pendulum 0.01 rad/s faster, rod and mass ratios 2 and 0.5) with
// the axes' two quantities put in.
struct CellStart {
  float theta1 = 0;
  float theta2 = 0;
  float omegaA = 7;
  float omegaB = 7.01f;
  float length2 = 2;   // length1 is 1: the ratio is length2
  float mass2 = 0.5f;  // mass1 is 1: the ratio is mass2
};

CellStart StartOf(const MapSettings& settings, int xIndex, int yIndex);

}  // namespace map
