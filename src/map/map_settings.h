// What a map is made of: two axes of start quantities, the kind of time measured, the start
// velocity and the quantities off the axes, the time limit and the step; and how a cell of the
// grid turns into a start of the program's run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace map {

enum class Quantity { Angle1, Angle2, Ratio, Mass, DOmega };

inline constexpr Quantity kQuantities[] = {Quantity::Angle1, Quantity::Angle2, Quantity::Ratio,
                                           Quantity::Mass, Quantity::DOmega};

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

// part: the pendulums part; flip: the first pendulum's lower rod turns over the top;
// flipEither: either rod of the first pendulum does.
enum class Until { Part, Flip, FlipEither };

// "part", "flip", "flip-either".
std::string_view UntilName(Until until);

// The quantities of a start that an axis or an option of the quantity's name sets; the
// program's own start where neither does.
struct FixedQuantities {
  float angle1 = 0;      // the upper rod's start angle, rad
  float angle2 = 0;      // the lower rod's
  float ratio = 2;       // length 2 over length 1
  float mass = 0.5f;     // mass 2 over mass 1
  float domega = 0.01f;  // how much faster the second pendulum's upper rod starts, rad/s
};

float& QuantityIn(FixedQuantities& fixed, Quantity quantity);
float QuantityIn(const FixedQuantities& fixed, Quantity quantity);

struct MapSettings {
  Axis x{Quantity::Angle1, -3.14159265358979, 3.14159265358979, 512};
  Axis y{Quantity::Angle2, -3.14159265358979, 3.14159265358979, 512};
  Until until = Until::Part;
  float omega = 7;         // the upper rod's start velocity, rad/s
  FixedQuantities fixed;   // every quantity not on an axis
  double seconds = 20;     // the limit of simulated time
  double step = 0.02;      // the step as given, for the times written
  float stepSize = 0.02f;  // the step as the program holds it
  int threads = 0;         // 0: one per core the process may use
};

// The frames a cell runs at most: those whose time (frames x step) is at most `seconds`.
std::int64_t FrameLimit(const MapSettings& settings);

// The time of `frames` frames, as the CSV writes it ("3.42").
std::string FramesAsSeconds(const MapSettings& settings, std::int64_t frames);

// The start of one cell: the fixed quantities (by default the program's start: both rods hanging,
// the second pendulum 0.01 rad/s faster, rod and mass ratios 2 and 0.5), the upper rod turning at
// `omega`, the lower at rest, with the axes' two quantities put in.
struct CellStart {
  float theta1 = 0;
  float theta2 = 0;
  float omegaA = 7;
  float omegaB = 7.01f;
  float length2 = 2;   // length1 is 1: the ratio is length2
  float mass2 = 0.5f;  // mass1 is 1: the ratio is mass2
};

CellStart StartOf(const MapSettings& settings, int xIndex, int yIndex);

// The start of these quantities with the upper rod turning at `omega`: a single start, off any
// grid.
CellStart StartOf(float omega, const FixedQuantities& quantities);

}  // namespace map
