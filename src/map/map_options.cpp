/*
 * Turns the program's argument strings into a checked MapCommand, with one table of rows behind
 * both the parsing and the help text. ParseMapOptions finds an option's row by name and hands the
 * value to the row's `apply`, which converts it with the small readers at the top and stores it in
 * the command. Those readers throw UsageError about the value alone, and the parser catches it to
 * put the option's name in front. Rules that tie several options together wait until the whole
 * list is read, because options may come in any order.
 */
#include "map/map_options.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace map {
namespace {

// strtod stops at the first character it cannot use, so the end pointer has to reach the end of
// the text: "1.5x" stops at the x and is refused. "inf" and "nan" are read without a range error,
// which is why finiteness is tested as well. Leading blanks are skipped by strtod and so pass.
double Real(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
      !std::isfinite(value)) {
    throw UsageError("\"" + text + "\" is not a number");
  }
  return value;
}

// A decimal as the program reads it into a single: rounded once, from the text.
float Single(const std::string& text) {
  // Called for its checks alone, the result being dropped: strtof below gets no end pointer and
  // would take "1.5x" as 1.5.
  Real(text);
  const float value = std::strtof(text.c_str(), nullptr);
  // "1e39" is a finite double and passes Real, but as a single it becomes infinity.
  if (!std::isfinite(value)) throw UsageError("\"" + text + "\" is beyond the single range");
  return value;
}

// Both bounds are allowed values. On overflow strtol returns the nearest long and sets ERANGE, so
// errno must be cleared beforehand and looked at afterwards. Base 10 makes "010" ten and stops
// "0x10" at the x, which refuses it.
long Whole(const std::string& text, long low, long high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || value < low ||
      value > high) {
    throw UsageError("\"" + text + "\" is not a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return value;
}

// The parameter screen takes only positive lengths; a mass of 0 or less is no pendulum.
bool MustBePositive(Quantity quantity) {
  return quantity == Quantity::Ratio || quantity == Quantity::Mass;
}

// The inverse of QuantityName, found by trying kQuantities in turn; a quantity left out of that
// list could not be named on the command line. The match is exact, capitals included.
Quantity QuantityNamed(const std::string& name) {
  for (const Quantity q : kQuantities) {
    if (QuantityName(q) == name) return q;
  }
  throw UsageError("unknown quantity \"" + name + "\" (angle1, angle2, ratio, mass or domega)");
}

// Splits at the colons and keeps empty parts, so "angle1::1:4" still has four parts and fails in
// Real on the empty second one. FROM need not be below TO: a descending axis is accepted.
Axis ParseAxis(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t colon = text.find(':', at);
    parts.push_back(text.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
    // With no colon left, the part just stored was the rest of the text, so the last part needs no
    // colon after it.
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  if (parts.size() != 4) throw UsageError("\"" + text + "\" is not NAME:FROM:TO:CELLS");
  Axis axis;
  axis.quantity = QuantityNamed(parts[0]);
  axis.from = Real(parts[1]);
  axis.to = Real(parts[2]);
  axis.cells = static_cast<int>(Whole(parts[3], 1, 8192));
  // The cells' middles are tested rather than the ends, as singles, which is how a run gets them.
  // "ratio:0:1:4" passes although FROM is 0, its first cell being 0.125; "ratio:-1:1:4" starts at
  // -0.75 and is refused. A tiny positive double that rounds to 0 as a single is caught too.
  for (int i = 0; i < axis.cells; ++i) {
    const float value = AxisValue(axis, i);
    if (!std::isfinite(value)) throw UsageError("a cell's value is beyond the single range");
    if (MustBePositive(axis.quantity) && !(value > 0)) {
      throw UsageError("every cell's " + parts[0] + " must be above 0");
    }
  }
  return axis;
}

// The quantity is a template argument so that each instance is a plain function with the signature
// of the row's `apply` pointer, which has no room for a captured value.
template <Quantity quantity>
void ApplyFixed(MapCommand& command, const std::string& value) {
  const float single = Single(value);
  if (MustBePositive(quantity) && !(single > 0)) throw UsageError("it must be above 0");
  QuantityIn(command.settings.fixed, quantity) = single;
}

// The lambdas capture nothing and so convert to the plain function pointer a row holds, which lets
// the table be constexpr. A null `apply` marks a row that ParseMapOptions must not call.
constexpr std::array kRows = {
    MapOptionRow{{"--x", "", "NAME:FROM:TO:CELLS",
                  "the quantity across the picture, CELLS cells (1 to 8192) from FROM\n"
                  "to TO (default angle1:-3.14159265358979:3.14159265358979:512);\n"
                  "NAME is angle1, angle2, ratio, mass or domega (their options below)"},
                 [](MapCommand& command, const std::string& value) {
                   command.settings.x = ParseAxis(value);
                 }},
    MapOptionRow{{"--y", "", "NAME:FROM:TO:CELLS",
                  "the quantity up the picture, FROM at the bottom\n"
                  "(default angle2:-3.14159265358979:3.14159265358979:512)"},
                 [](MapCommand& command, const std::string& value) {
                   command.settings.y = ParseAxis(value);
                 }},
    MapOptionRow{{"--until", "", "part|flip|flip-either",
                  "what is timed: part, until the separation the strip chart shows is\n"
                  "above 0.1 (default); flip, until the first pendulum's lower rod turns\n"
                  "over the top; flip-either, until either of its rods does"},
                 [](MapCommand& command, const std::string& value) {
                   // The accepted words come from UntilName, so parser and name function cannot
                   // disagree on the spelling. Leaving the loop means that none matched.
                   for (const Until until : {Until::Part, Until::Flip, Until::FlipEither}) {
                     if (UntilName(until) == value) {
                       command.settings.until = until;
                       return;
                     }
                   }
                   throw UsageError("\"" + value + "\" is not part, flip or flip-either");
                 }},
    MapOptionRow{{"--omega", "", "W",
                  "the upper rod's start velocity in rad/s (default 7); 0 starts from rest"},
                 [](MapCommand& command, const std::string& value) {
                   command.settings.omega = Single(value);
                 }},
    MapOptionRow{{"--angle1", "", "A",
                  "the upper rod's start angle in radians from straight down, positive\n"
                  "to the right (default 0)"},
                 ApplyFixed<Quantity::Angle1>},
    MapOptionRow{
        {"--angle2", "", "A", "the lower rod's start angle, likewise absolute (default 0)"},
        ApplyFixed<Quantity::Angle2>},
    MapOptionRow{{"--ratio", "", "R", "length 2 over length 1, above 0 (default 2); length 1 is 1"},
                 ApplyFixed<Quantity::Ratio>},
    MapOptionRow{{"--mass", "", "M", "mass 2 over mass 1, above 0 (default 0.5); mass 1 is 1"},
                 ApplyFixed<Quantity::Mass>},
    MapOptionRow{{"--domega", "", "D",
                  "how much faster the second pendulum's upper rod starts, rad/s\n"
                  "(default 0.01)"},
                 ApplyFixed<Quantity::DOmega>},
    MapOptionRow{{"--seconds", "", "S", "the longest time a cell runs, in seconds (default 20)"},
                 [](MapCommand& command, const std::string& value) {
                   // Stored without a look at its size or sign: whether it is long enough depends
                   // on the step, which may come later, so CheckMapSettings judges it.
                   command.settings.seconds = Real(value);
                 }},
    MapOptionRow{{"--step", "", "H", "the integration step in seconds, above 0 (default .02)"},
                 [](MapCommand& command, const std::string& value) {
                   command.settings.step = Real(value);
                   command.settings.stepSize = Single(value);
                   // Testing the single covers the double too: 1e-50 is a positive double but
                   // reads as 0 in a single, and a run with that step would stand still. Past this
                   // test both forms are above 0, which the divisions by `step` rely on.
                   if (!(command.settings.stepSize > 0)) {
                     throw UsageError("the step must be above 0");
                   }
                 }},
    MapOptionRow{{"--threads", "", "N",
                  "threads to run on, 1 to 4096 (default: one per core the process may\n"
                  "use); fewer when the system cannot start so many"},
                 [](MapCommand& command, const std::string& value) {
                   command.settings.threads = static_cast<int>(Whole(value, 1, 4096));
                 }},
    MapOptionRow{{"--csv", "", "FILE",
                  "write the map as CSV, one row per cell, with the settings it was\n"
                  "made with; a CSV of the same map already there (a stopped run) is\n"
                  "taken up and completed, one of other settings refused"},
                 [](MapCommand& command, const std::string& value) { command.csv = value; }},
    MapOptionRow{{"--png", "", "FILE", "write the map as a PNG picture"},
                 [](MapCommand& command, const std::string& value) { command.png = value; }},
    MapOptionRow{{"--help", "-h", "", "show this help and exit (whatever else is given)", true},
                 nullptr},
    MapOptionRow{{"--version", "", "", "show the version and exit (whatever else is given)", true},
                 nullptr},
};

constexpr std::string_view kUsageHead =
    R"(Usage: ondrevi2-map [OPTION]...
Maps how long Ondrevi2's two pendulums stay predictable over a grid of starts: for every cell
it runs the program's own model from that start and writes the time until the pendulums part
(or a rod flips over) as CSV and as a PNG picture.

)";

// The line break right after the opening bracket belongs to the text and follows the option list.
constexpr std::string_view kUsageTail = R"(
With neither --csv nor --png, map.csv and map.png are written. Every cell starts as the
program does (both rods hanging straight down, the lower at rest, the second pendulum 0.01
rad/s faster, ratios 2 and 0.5) with the options' and the two axes' quantities put in.
Ctrl+C stops the map and writes the cells done; the same command then goes on from there.

Exit status: 0 when the map is complete, 1 when an output cannot be written, 2 for a usage
error or a CSV that is not this map's, 130 (143) when stopped by SIGINT (SIGTERM).
)";

// Names must match in full; abbreviations are not tried. The test for an empty alias keeps an
// empty argument from matching a row without one. The pointer leads into the constant table, so it
// stays valid and its address can stand for the option.
const MapOptionRow* RowNamed(std::string_view name) {
  for (const MapOptionRow& row : kRows) {
    if (name == row.text.name || (!row.text.alias.empty() && name == row.text.alias)) return &row;
  }
  return nullptr;
}

[[noreturn]] void Refuse(std::string_view option, const std::string& why) {
  throw UsageError(std::string(option) + ": " + why);
}

}  // namespace

// Throws at the first rule broken. It divides by the step without testing its sign, so the step
// must be above 0 already, as the --step row ensures.
void CheckMapSettings(const MapSettings& settings) {
  if (settings.x.quantity == settings.y.quantity) {
    throw UsageError("--x and --y: both axes are " +
                     std::string(QuantityName(settings.x.quantity)));
  }
  // Written as a negated >= so that a NaN is refused as well. A limit equal to the step passes and
  // gives one frame.
  if (!(settings.seconds >= settings.step)) {
    Refuse("--seconds", "the limit must be at least one step");
  }
  // Multiplied as doubles, so large counts cannot overflow an int. Two axes of 8192 cells give
  // 67108864, exactly the bound, and pass.
  if (static_cast<double>(settings.x.cells) * settings.y.cells > 1 << 26) {
    throw UsageError("--x and --y: more than 67108864 cells");
  }
  // In floating point, before FrameLimit's conversion to a whole number, which a quotient
  // beyond its range would make meaningless.
  if (!(settings.seconds / settings.step <= std::numeric_limits<std::int32_t>::max())) {
    Refuse("--seconds", "more than 2147483647 steps");
  }
}

std::span<const MapOptionRow> MapOptionRows() {
  return kRows;
}

std::vector<platform::OptionText> MapOptionTexts() {
  std::vector<platform::OptionText> texts;
  for (const MapOptionRow& row : kRows) texts.push_back(row.text);
  return texts;
}

// Put together on the first call and kept, so the reference stays good for later callers.
const std::string& MapUsage() {
  static const std::string usage = std::string(kUsageHead) +
                                   platform::HelpOptionList(MapOptionTexts()) +
                                   std::string(kUsageTail);
  return usage;
}

// Starts from the defaults in MapSettings and lets each option overwrite its own part. A value may
// be joined with "=" or be the next argument, and an option may be given once.
MapCommand ParseMapOptions(const std::vector<std::string>& arguments) {
  MapCommand command;
  std::vector<const MapOptionRow*> seen;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    // The first "=" divides name from value, so "--csv=a=b.csv" names the file a=b.csv.
    const std::size_t equals = option.find('=');
    if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    const MapOptionRow* row = RowNamed(option);
    // Rows with a null `apply` end here as unknown; going on would call through the null pointer.
    if (!row || !row->apply) {
      throw UsageError("unknown option \"" + arguments[i] + "\" (see --help)");
    }
    // Rows are compared by address, so a name and its alias would count as the same option.
    for (const MapOptionRow* earlier : seen) {
      if (earlier == row) Refuse(option, "given twice");
    }
    seen.push_back(row);
    if (!value) {
      if (i + 1 == arguments.size()) Refuse(option, "a value must follow");
      // The next argument is taken whatever it looks like, which lets "--omega -3" work; it also
      // makes "--csv --png" write to a file named --png. Raising `i` keeps the loop from reading
      // the value as an option.
      value = arguments[++i];
    }
    if (value->empty()) Refuse(option, "the value is empty");
    // The row knows only its value, so the name is added here: "--threads 0" gives --threads: "0"
    // is not a whole number from 1 to 4096.
    try {
      row->apply(command, *value);
    } catch (const UsageError& error) {
      Refuse(row->text.name, error.what());
    }
  }
  // A fixed value for a quantity on an axis would be overwritten in each cell, so it is refused.
  // The default axes count as well: "--angle1 1" alone fails because x is angle1 unless --x
  // changes it. Dropping the two dashes turns "--mass" into the quantity's name.
  for (const MapOptionRow* row : seen) {
    for (const Axis* axis : {&command.settings.x, &command.settings.y}) {
      if (row->text.name.substr(2) == QuantityName(axis->quantity)) {
        Refuse(row->text.name, std::string(QuantityName(axis->quantity)) + " is on an axis");
      }
    }
  }
  CheckMapSettings(command.settings);
  // Naming either file switches off both default names, so --png alone writes no CSV.
  if (!command.csv && !command.png) {
    command.csv = "map.csv";
    command.png = "map.png";
  }
  return command;
}

}  // namespace map
