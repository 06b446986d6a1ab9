/*
 * Writes a run's results as one flat JSON object, taking the growth line, the exponent and the
 * latest point from the measure, and the step, lengths and energies from the global simulation
 * state. Both are read at the moment of the call, so the report describes the run as it stands
 * then. Measured values pass through helpers that turn an absent or non-finite number into null.
 */
#include "measure/run_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/errors.h"
#include "simulation/energy.h"
#include "simulation/separation.h"
#include "simulation/state.h"

namespace measure {
namespace {

// The shortest decimal that reads back as exactly `value` (as a double, or as a float where
// the value is one); null where there is none.
std::string Number(std::optional<double> value, bool single = false) {
  if (!value || !std::isfinite(*value)) return "null";
  char text[40];
  // Adds a digit at a time until the text reads back equal; 17 digits are enough for any double.
  // The float nearest 0.1 stops at one digit when compared as a float, but as a double it would
  // need 0.10000000149011612.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, *value);
    const bool same = single ? std::strtof(text, nullptr) == static_cast<float>(*value)
                             : std::strtod(text, nullptr) == *value;
    if (same) break;
  }
  return text;
}

std::string Single(std::optional<float> value) {
  return value ? Number(*value, true) : "null";
}

// As the energy test prints it; none where the start has no energy or the state has left the
// single range.
std::optional<float> EnergyChange(const simulation::PendulumState& pendulum, float startEnergy) {
  if (startEnergy == 0) return std::nullopt;
  try {
    return simulation::EnergyChangePercent(simulation::KineticEnergy(pendulum),
                                           simulation::PotentialEnergy(pendulum), startEnergy);
  } catch (const platform::RuntimeError&) {
    // An energy that cannot be computed costs only its own field: the report still comes out, with
    // null there.
    return std::nullopt;
  }
}

}  // namespace

std::string RunReport(const RunMeasure& measure, std::int64_t frames) {
  const simulation::SimulationState& sim = simulation::state;
  const std::optional<GrowthLine> line = measure.Growth().Line();
  const std::optional<ExponentEstimate> exponent = measure.Exponent().Estimate();
  std::string json = "{\n";
  // Values go in as they are, without quotes or escaping, so each has to be JSON text already. The
  // last field drops the comma, which JSON does not allow before the closing brace.
  const auto field = [&json](std::string_view name, const std::string& value, bool last = false) {
    json += "  \"";
    json += name;
    json += "\": ";
    json += value;
    json += last ? "\n" : ",\n";
  };
  field("format", "2");
  field("frames", std::to_string(frames));
  field("starts", std::to_string(measure.Starts()));
  field("seconds", Number(measure.Latest().seconds));
  field("step", Single(sim.parameters.stepSize));
  field("length_ratio", Single(sim.parameters.length2 / sim.parameters.length1));
  field("energy_change_1_percent", Single(EnergyChange(sim.trajectoryA, sim.startEnergyA)));
  field("energy_change_2_percent", Single(EnergyChange(sim.trajectoryB, sim.startEnergyB)));
  field("separation_threshold", Single(simulation::kPartedSeparation));
  field("lyapunov_per_second",
        Number(exponent ? std::optional(exponent->perSecond) : std::nullopt));
  field("lyapunov_uncertainty_per_second",
        Number(exponent ? std::optional(exponent->uncertainty) : std::nullopt));
  // This is 0 also while only one block is done, since the estimate needs two.
  field("lyapunov_blocks", std::to_string(exponent ? exponent->blocks : 0));
  field("parting_rate_per_second", Number(line ? std::optional(line->slope) : std::nullopt));
  field("parting_rate_uncertainty_per_second", Number(line ? line->uncertainty : std::nullopt));
  field("fit_from_second", Number(line ? std::optional(line->fromSeconds) : std::nullopt));
  field("fit_to_second", Number(line ? std::optional(line->toSeconds) : std::nullopt));
  field("fit_frames", std::to_string(line ? line->points : 0));
  field("horizon_second", Number(measure.Growth().HorizonSeconds()));
  field("max_separation", Single(measure.Growth().MaxSeparation()), true);
  return json + "}\n";
}

}  // namespace measure
