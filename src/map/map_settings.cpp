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

float AxisValue(const Axis& axis, int index) {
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
  std::snprintf(text, sizeof text, "%.15g", static_cast<double>(frames) * settings.step);
  return text;
}

namespace {

void PutIn(CellStart& start, Quantity quantity, float value) {
  switch (quantity) {
    case Quantity::Angle1:
      start.theta1 = value;
      break;
    case Quantity::Angle2:
      start.theta2 = value;
      break;
    case Quantity::Ratio:
      start.length2 = value;
      break;
    case Quantity::Mass:
      start.mass2 = value;
      break;
    case Quantity::DOmega:
      // Formed in long double and stored as a single, as the program stores a sum; a sum
      // beyond the single range makes an infinity, which the start refuses.
      start.omegaB = static_cast<float>(static_cast<long double>(start.omegaA) + value);
      break;
  }
}

}  // namespace

CellStart StartOf(const MapSettings& settings, int xIndex, int yIndex) {
  CellStart start;
  start.omegaA = settings.omega;
  start.omegaB = static_cast<float>(static_cast<long double>(settings.omega) + 0.01f);
  PutIn(start, settings.x.quantity, AxisValue(settings.x, xIndex));
  PutIn(start, settings.y.quantity, AxisValue(settings.y, yIndex));
  return start;
}

}  // namespace map
