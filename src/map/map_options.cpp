#include "map/map_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace map {

const std::string_view kMapUsage =
    R"(Usage: ondrevi2-map [OPTION]...
Maps how long Ondrevi2's two pendulums stay predictable over a grid of starts: for every cell
it runs the program's own model from that start and writes the time until the pendulums part
(or the lower rod flips over) as CSV and as a PNG picture.

  --x NAME:FROM:TO:CELLS  the quantity across the picture, CELLS cells from FROM to TO
                      (default angle1:-3.14159265:3.14159265:512); NAME is one of
                      angle1, angle2  the start angle of the upper, lower rod (radians)
                      ratio           length 2 over length 1 (default 2)
                      mass            mass 2 over mass 1 (default 0.5)
                      domega          how much faster the second pendulum's upper rod
                                      starts (rad/s, default 0.01)
  --y NAME:FROM:TO:CELLS  the quantity up the picture (default angle2:-3.14159265:3.14159265:512)
  --until part|flip   part: the time until the separation the strip chart shows is above
                      0.1 (default); flip: until the first pendulum's lower rod turns over
                      the top
  --omega W           the upper rod's start velocity in rad/s (default 7); 0 starts from rest
  --seconds S         the longest time a cell runs, in seconds (default 20)
  --step H            the integration step in seconds (default .02)
  --threads N         threads to run on (default: one per core)
  --csv FILE          write the map as CSV: x,y,seconds, one row per cell; a CSV of the same
                      map already there (a stopped run) is taken up and completed
  --png FILE          write the map as a PNG picture
  -h, --help          show this help and exit
  --version           show the version and exit

With neither --csv nor --png, map.csv and map.png are written. Every cell starts as the
program does (both rods hanging straight down, the lower at rest, the second pendulum 0.01
rad/s faster) with the two axes' quantities put in. Ctrl+C stops the map and writes the
cells done; the same command then goes on from there.

Exit status: 0 when the map is complete, 1 when an output cannot be written, 2 for a usage
error or a CSV that is not this map's, 130 (143) when stopped by SIGINT (SIGTERM).
)";

namespace {

[[noreturn]] void Refuse(std::string_view option, const std::string& why) {
  throw UsageError(std::string(option) + ": " + why);
}

double Real(std::string_view option, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
      !std::isfinite(value)) {
    Refuse(option, "\"" + text + "\" is not a number");
  }
  return value;
}

// A decimal as the program reads it into a single: rounded once, from the text.
float Single(std::string_view option, const std::string& text) {
  Real(option, text);
  const float value = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(value)) Refuse(option, "\"" + text + "\" is beyond the single range");
  return value;
}

long Whole(std::string_view option, const std::string& text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || value < low ||
      value > high) {
    Refuse(option, "\"" + text + "\" is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high));
  }
  return value;
}

Quantity QuantityNamed(std::string_view option, const std::string& name) {
  for (const Quantity q :
       {Quantity::Angle1, Quantity::Angle2, Quantity::Ratio, Quantity::Mass, Quantity::DOmega}) {
    if (QuantityName(q) == name) return q;
  }
  Refuse(option, "unknown quantity \"" + name + "\" (angle1, angle2, ratio, mass or domega)");
}

Axis ParseAxis(std::string_view option, const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t colon = text.find(':', at);
    parts.push_back(text.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  if (parts.size() != 4) Refuse(option, "\"" + text + "\" is not NAME:FROM:TO:CELLS");
  Axis axis;
  axis.quantity = QuantityNamed(option, parts[0]);
  axis.from = Real(option, parts[1]);
  axis.to = Real(option, parts[2]);
  axis.cells = static_cast<int>(Whole(option, parts[3], 1, 8192));
  for (int i = 0; i < axis.cells; ++i) {
    const float value = AxisValue(axis, i);
    if (!std::isfinite(value)) Refuse(option, "a cell's value is beyond the single range");
    // The parameter screen takes only positive lengths; a mass of 0 or less is no pendulum.
    if ((axis.quantity == Quantity::Ratio || axis.quantity == Quantity::Mass) && !(value > 0)) {
      Refuse(option, "every cell's " + parts[0] + " must be above 0");
    }
  }
  return axis;
}

}  // namespace

MapCommand ParseMapOptions(const std::vector<std::string>& arguments) {
  MapCommand command;
  MapSettings& settings = command.settings;
  std::set<std::string> seen;
  std::optional<std::string> stepText;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    const std::size_t equals = option.find('=');
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    static const std::set<std::string> known = {
        "--x", "--y", "--until", "--omega", "--seconds", "--step", "--threads", "--csv", "--png"};
    if (!known.contains(option)) {
      throw UsageError("unknown option \"" + arguments[i] + "\" (see --help)");
    }
    if (!seen.insert(option).second) Refuse(option, "given twice");
    if (!value) {
      if (i + 1 == arguments.size()) Refuse(option, "a value must follow");
      value = arguments[++i];
    }
    if (value->empty()) Refuse(option, "the value is empty");
    if (option == "--x") {
      settings.x = ParseAxis(option, *value);
    } else if (option == "--y") {
      settings.y = ParseAxis(option, *value);
    } else if (option == "--until") {
      if (*value == "part") {
        settings.until = Until::Part;
      } else if (*value == "flip") {
        settings.until = Until::Flip;
      } else {
        Refuse(option, "\"" + *value + "\" is neither part nor flip");
      }
    } else if (option == "--omega") {
      settings.omega = Single(option, *value);
    } else if (option == "--seconds") {
      settings.seconds = Real(option, *value);
    } else if (option == "--step") {
      stepText = *value;
    } else if (option == "--threads") {
      settings.threads = static_cast<int>(Whole(option, *value, 1, 4096));
    } else if (option == "--csv") {
      command.csv = *value;
    } else if (option == "--png") {
      command.png = *value;
    }
  }
  if (stepText) {
    settings.step = Real("--step", *stepText);
    settings.stepSize = Single("--step", *stepText);
    if (!(settings.stepSize > 0)) Refuse("--step", "the step must be above 0");
  }
  if (settings.x.quantity == settings.y.quantity) {
    throw UsageError("--x and --y: both axes are " +
                     std::string(QuantityName(settings.x.quantity)));
  }
  if (!(settings.seconds >= settings.step)) {
    Refuse("--seconds", "the limit must be at least one step");
  }
  if (static_cast<double>(settings.x.cells) * settings.y.cells > 1 << 26) {
    throw UsageError("--x and --y: more than 67108864 cells");
  }
  if (FrameLimit(settings) > std::numeric_limits<std::int32_t>::max()) {
    Refuse("--seconds", "more than 2147483647 steps");
  }
  if (!command.csv && !command.png) {
    command.csv = "map.csv";
    command.png = "map.png";
  }
  return command;
}

}  // namespace map
