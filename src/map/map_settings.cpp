/*
 * Links the quantities' enumerators to their names and fields, and turns cell indices into the
 * start of a run. QuantityIn is the hinge: StartOf copies the fixed quantities and writes the two
 * axis values over them through it, then builds the CellStart. FrameLimit and FramesAsSeconds
 * convert between seconds and whole steps.
 */
#include "map/map_settings.h"

#include <cmath>
#include <cstdio>

namespace map {

std::string_view QuantityName(Quantity quantity) {
  switch (quantity) {
    case Quantity::Angle1:
      return "angle1";
    case Quantity::Angle2:
      return "angle2";
    case Quantity::Ratio:
      return "ratio";
    case Quantity::Mass:
      return "mass";
    case Quantity::DOmega:
      return "domega";
  }
  return "";
}

std::string QuantityLabel(Quantity quantity) {
  switch (quantity) {
    case Quantity::Angle1:
      return "angle1 (rad)";
    case Quantity::Angle2:
      return "angle2 (rad)";
    case Quantity::Ratio:
      return "ratio (length 2 / length 1)";
    case Quantity::Mass:
      return "mass (mass 2 / mass 1)";
    case Quantity::DOmega:
      return "domega (rad/s)";
  }
  return "";
}

std::string_view UntilName(Until until) {
  switch (until) {
    case Until::Part:
      return "part";
    case Until::Flip:
      return "flip";
    case Until::FlipEither:
      return "flip-either";
  }
  return "";
}

// Returns the field itself, so callers can assign through it. DOmega leaves the switch to share
// the last return, which also gives the function a valid reference at its end.
float& QuantityIn(FixedQuantities& fixed, Quantity quantity) {
  switch (quantity) {
    case Quantity::Angle1:
      return fixed.angle1;
    case Quantity::Angle2:
      return fixed.angle2;
    case Quantity::Ratio:
      return fixed.ratio;
    case Quantity::Mass:
      return fixed.mass;
    case Quantity::DOmega:
      break;
  }
  return fixed.domega;
}

// Works on a copy so that one switch serves both forms; the result is a value because the copy
// ends with the call.
float QuantityIn(const FixedQuantities& fixed, Quantity quantity) {
  FixedQuantities copy = fixed;
  return QuantityIn(copy, quantity);
}

float AxisValue(const Axis& axis, int index) {
  // Adding 0.5 also makes the division a floating one: cell 1 of 4 from 0 to 1 is at 0.375.
  const double middle = (index + 0.5) / axis.cells;
  return static_cast<float>(axis.from + (axis.to - axis.from) * middle);
}

// A limit a whisker above a whole number of steps still counts that step: 20 s of steps of
// .02 s are 1000 frames, however 20 / .02 rounds.
std::int64_t FrameLimit(const MapSettings& settings) {
  return static_cast<std::int64_t>(std::floor(settings.seconds / settings.step + 1e-9));
}

std::string FramesAsSeconds(const MapSettings& settings, std::int64_t frames) {
  char text[40];
  // Fifteen digits drop the binary remainder of the product, so 171 steps of 0.02 read 3.42.
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(frames) * settings.step);
  return text;
}

// The sum formed in long double and stored as a single, as the program stores a sum; one beyond
// the single range makes an infinity, which the start refuses.
float SecondVelocity(float omega, float domega) {
  return static_cast<float>(static_cast<long double>(omega) + domega);
}

CellStart StartOf(float omega, const FixedQuantities& q) {
  CellStart start;
  start.theta1 = q.angle1;
  start.theta2 = q.angle2;
  start.omegaA = omega;
  start.omegaB = SecondVelocity(omega, q.domega);
  start.length2 = q.ratio;
  start.mass2 = q.mass;
  return start;
}

CellStart StartOf(const MapSettings& settings, int xIndex, int yIndex) {
  // A copy, so the settings stay as they are for other cells. The axes must differ in quantity, or
  // y would overwrite x.
  FixedQuantities q = settings.fixed;
  QuantityIn(q, settings.x.quantity) = AxisValue(settings.x, xIndex);
  QuantityIn(q, settings.y.quantity) = AxisValue(settings.y, yIndex);
  return StartOf(settings.omega, q);
}

}  // namespace map
