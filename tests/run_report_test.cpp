// --report against the trace of the same run: the test finds the separation of every frame from
// the trace's angles with the formula docs/headless.md gives, its own fit window and horizon by
// the rules written there, and its own least-squares line, and the report must agree. Then the
// time across a step change and a restart, and the growth line on growth of known rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "measure/separation_growth.h"
#include "support/headless_cli.h"

namespace {

using testing_support::FileBytes;

// The fields of a report, each `"name": value` on a line of its own; null as nullopt.
std::map<std::string, std::optional<double>> ReportFields(const std::string& json) {
  std::map<std::string, std::optional<double>> fields;
  std::istringstream in(json);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find('"');
    if (open == std::string::npos) continue;
    const std::size_t close = line.find('"', open + 1);
    std::string value = line.substr(line.find(':', close) + 1);
    if (!value.empty() && value.back() == ',') value.pop_back();
    const std::string name = line.substr(open + 1, close - open - 1);
    if (value == " null") {
      fields[name] = std::nullopt;
    } else {
      char* end = nullptr;
      fields[name] = std::strtod(value.c_str(), &end);
      EXPECT_EQ(*end, '\0') << line;
    }
  }
  return fields;
}

struct Frame {
  double seconds;
  double separation;
};

// The separation of a trace row's two pendulums, rods 1 and 2: each bob coordinate stored as a
// single, the distance over sqrt((2 L1)^2 + (2 (L1 + L2))^2), stored as a single.
double SeparationOfRow(const std::vector<double>& row) {
  const auto bobs = [](double theta1, double theta2) {
    const float x1 = static_cast<float>(std::sin(theta1));
    const float y1 = static_cast<float>(-std::cos(theta1));
    const float x2 = static_cast<float>(2.0L * std::sin(theta2) + x1);
    const float y2 = static_cast<float>(y1 - 2.0L * std::cos(theta2));
    return std::vector<long double>{x1, y1, x2, y2};
  };
  const std::vector<long double> a = bobs(row[3], row[5]);
  const std::vector<long double> b = bobs(row[7], row[9]);
  long double squares = 0;
  for (int i = 0; i < 4; ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
  return static_cast<float>(std::sqrt(squares) / std::sqrt(4.0L + 36.0L));
}

std::vector<Frame> FramesOfTrace(const std::string& csv, float step) {
  std::vector<Frame> frames;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(std::stod(field));
    frames.push_back({row[1] * static_cast<double>(step), SeparationOfRow(row)});
  }
  return frames;
}

class RunReport : public testing_support::HeadlessCliTest {
 protected:
  std::map<std::string, std::optional<double>> Report(const std::vector<std::string>& arguments) {
    WriteVideoDat(" 3             2.7 \r\n");
    std::vector<std::string> all = {"--workdir", "work", "--report", "run.json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const testing_support::CliOutcome outcome = Run(all);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return ReportFields(FileBytes(folder_ / "run.json"));
  }
};

TEST_F(RunReport, ExponentAndHorizonOfTheDefaultRunAreThoseOfItsTrace) {
  const auto report = Report({"--frames", "3000", "--trace", "run.csv"});
  const std::vector<Frame> frames = FramesOfTrace(FileBytes(folder_ / "run.csv"), 0.02f);
  ASSERT_EQ(frames.size(), 3000u);

  std::optional<std::size_t> horizon;
  std::optional<std::size_t> from;
  double largest = 0;
  const double linearRate = frames[0].separation / frames[0].seconds;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    largest = std::max(largest, frames[i].separation);
    if (!horizon && frames[i].separation > static_cast<double>(0.1f)) horizon = i;
    if (!from && !horizon && frames[i].separation > 2 * linearRate * frames[i].seconds) from = i;
  }
  ASSERT_TRUE(horizon && from);
  ASSERT_LT(*from + 10, *horizon);
  // Least squares in two passes.
  double meanT = 0;
  double meanY = 0;
  const double n = static_cast<double>(*horizon - *from + 1);
  for (std::size_t i = *from; i <= *horizon; ++i) {
    meanT += frames[i].seconds / n;
    meanY += std::log(frames[i].separation) / n;
  }
  double stt = 0;
  double sty = 0;
  double syy = 0;
  for (std::size_t i = *from; i <= *horizon; ++i) {
    const double t = frames[i].seconds - meanT;
    const double y = std::log(frames[i].separation) - meanY;
    stt += t * t;
    sty += t * y;
    syy += y * y;
  }
  const double slope = sty / stt;
  const double uncertainty = std::sqrt((syy - slope * sty) / (n - 2) / stt);

  EXPECT_EQ(report.at("format"), 2);
  EXPECT_EQ(report.at("frames"), 3000);
  EXPECT_EQ(report.at("starts"), 1);
  EXPECT_EQ(report.at("seconds"), frames.back().seconds);
  EXPECT_EQ(report.at("step"), 0.02);
  EXPECT_EQ(report.at("length_ratio"), 2);
  EXPECT_NEAR(*report.at("parting_rate_per_second"), slope, 1e-6 * slope);
  EXPECT_NEAR(*report.at("parting_rate_uncertainty_per_second"), uncertainty, 1e-6 * uncertainty);
  EXPECT_EQ(report.at("fit_from_second"), frames[*from].seconds);
  EXPECT_EQ(report.at("fit_to_second"), frames[*horizon].seconds);
  EXPECT_EQ(report.at("fit_frames"), n);
  EXPECT_NEAR(*report.at("horizon_second"), frames[*horizon].seconds, 1e-6);
  // A single, printed as the shortest decimal that reads back as that single.
  EXPECT_EQ(static_cast<float>(*report.at("max_separation")), static_cast<float>(largest));
  // The energy test's own figure at the stop ("T" prints it as -0.03).
  EXPECT_NEAR(*report.at("energy_change_1_percent"), -0.03, 0.005);
  EXPECT_NEAR(*report.at("energy_change_2_percent"), -0.03, 0.005);
}

// "2" in frame 50 doubles the step from frame 51 on; "N" in frame 50 starts again at frame 51.
TEST_F(RunReport, TimeGoesOnAcrossAStepChangeAndBeginsAgainAtARestart) {
  const double step = 0.02f;
  const auto doubled = Report({"--keys", "{idle 49}2", "--frames", "150"});
  EXPECT_EQ(doubled.at("starts"), 1);
  EXPECT_EQ(doubled.at("step"), 0.04);
  EXPECT_EQ(doubled.at("seconds"), 50 * step + 100 * static_cast<double>(0.04f));

  const auto restarted =
      Report({"--keys", "{idle 49}N{enter}{enter}{enter}{enter}{enter}", "--frames", "150"});
  EXPECT_EQ(restarted.at("frames"), 150);
  EXPECT_EQ(restarted.at("starts"), 2);
  EXPECT_EQ(restarted.at("seconds"), 100 * step);
  EXPECT_EQ(restarted.at("horizon_second"), std::nullopt);  // 2 s: the pendulums still agree
}

// The double pendulum in float64, written from the textbook equations (angles from straight
// down, rods 1 and 2, masses 1 and 0.5, g 9.8), advanced by RK4.
struct Pendulum64 {
  double theta1, omega1, theta2, omega2;
};

Pendulum64 Rates64(const Pendulum64& x) {
  const double m1 = 1, m2 = 0.5, l1 = 1, l2 = 2, g = 9.8;
  const double d = x.theta2 - x.theta1, s = std::sin(d), c = std::cos(d);
  const double den1 = (m1 + m2) * l1 - m2 * l1 * c * c;
  const double a1 = (m2 * l1 * x.omega1 * x.omega1 * s * c + m2 * g * std::sin(x.theta2) * c +
                     m2 * l2 * x.omega2 * x.omega2 * s - (m1 + m2) * g * std::sin(x.theta1)) /
                    den1;
  const double a2 = (-m2 * l2 * x.omega2 * x.omega2 * s * c +
                     (m1 + m2) * (g * std::sin(x.theta1) * c - l1 * x.omega1 * x.omega1 * s -
                                  g * std::sin(x.theta2))) /
                    (l2 / l1 * den1);
  return {x.omega1, a1, x.omega2, a2};
}

Pendulum64 Step64(const Pendulum64& x, double h) {
  const auto along = [&x](const Pendulum64& k, double f) {
    return Pendulum64{x.theta1 + f * k.theta1, x.omega1 + f * k.omega1, x.theta2 + f * k.theta2,
                      x.omega2 + f * k.omega2};
  };
  const Pendulum64 k1 = Rates64(x), k2 = Rates64(along(k1, h / 2)), k3 = Rates64(along(k2, h / 2)),
                   k4 = Rates64(along(k3, h));
  const auto mix = [h](double a, double b, double c, double d) {
    return h / 6 * (a + 2 * b + 2 * c + d);
  };
  return {x.theta1 + mix(k1.theta1, k2.theta1, k3.theta1, k4.theta1),
          x.omega1 + mix(k1.omega1, k2.omega1, k3.omega1, k4.omega1),
          x.theta2 + mix(k1.theta2, k2.theta2, k3.theta2, k4.theta2),
          x.omega2 + mix(k1.omega2, k2.omega2, k3.omega2, k4.omega2)};
}

// The largest exponent of the default start in float64: a neighbour 1e-9 away, put back at that
// distance after every step of `h`, over `seconds`.
double Exponent64(double seconds, double h) {
  const double d0 = 1e-9;
  Pendulum64 x{0, 7, 0, 0};
  Pendulum64 y{0, 7 + d0, 0, 0};
  double logs = 0;
  const auto steps = static_cast<std::int64_t>(seconds / h);
  for (std::int64_t i = 0; i < steps; ++i) {
    x = Step64(x, h);
    y = Step64(y, h);
    const double g[4] = {y.theta1 - x.theta1, y.omega1 - x.omega1, y.theta2 - x.theta2,
                         y.omega2 - x.omega2};
    const double norm = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2] + g[3] * g[3]);
    logs += std::log(norm / d0);
    const double k = d0 / norm;
    y = {x.theta1 + g[0] * k, x.omega1 + g[1] * k, x.theta2 + g[2] * k, x.omega2 + g[3] * k};
  }
  return logs / (static_cast<double>(steps) * h);
}

// After 1200 s of the program's run, its exponent is the pendulum's: within a few percent of
// the float64 computation over 10000 s, and its stated uncertainty covers the gap. The
// reference takes a quarter of the program's step: RK4 at .02 s loses energy slowly, and over
// tens of thousands of seconds the motion it follows becomes calmer (about 0.98 /s at 20000 s,
// 0.80 at 77000), while at .005 s the estimate stays at 1.05 from 5000 s to 20000 s.
TEST_F(RunReport, TheExponentOfALongRunIsThePendulumsOwn) {
  const auto report = Report({"--frames", "60000", "--trace", "measured.csv"});
  // Measuring changes nothing of the run: its trace is the trace without --report.
  ASSERT_EQ(Run({"--workdir", "work", "--frames", "60000", "--trace", "plain.csv"}).status, 0);
  EXPECT_TRUE(FileBytes(folder_ / "measured.csv") == FileBytes(folder_ / "plain.csv"));
  const double reference = Exponent64(10000, 0.005);
  ASSERT_GT(reference, 0.9);  // the reference itself chaotic, as it is (about 1.04)
  ASSERT_TRUE(report.at("lyapunov_per_second"));
  ASSERT_TRUE(report.at("lyapunov_uncertainty_per_second"));
  const double exponent = *report.at("lyapunov_per_second");
  const double uncertainty = *report.at("lyapunov_uncertainty_per_second");
  EXPECT_NEAR(exponent, reference, 0.05 * reference);
  EXPECT_LT(std::fabs(exponent - reference), 2 * uncertainty)
      << exponent << " +- " << uncertainty << " against " << reference;
  EXPECT_LT(uncertainty, 0.05);
  EXPECT_EQ(report.at("lyapunov_blocks"), 119);  // 10 s blocks of the 1199.98 s since frame 1
}

// The exponent and the parting begin again at a restart: after one at 10 s, past the first
// start's horizon, 4 s of the second have no horizon yet and too few blocks for an exponent.
TEST_F(RunReport, ARestartAfterTheHorizonMeasuresTheNewStartOnly) {
  const auto report =
      Report({"--keys", "{idle 499}N{enter}{enter}{enter}{enter}{enter}", "--frames", "700"});
  EXPECT_EQ(report.at("starts"), 2);
  EXPECT_EQ(report.at("seconds"), 200 * static_cast<double>(0.02f));
  EXPECT_EQ(report.at("horizon_second"), std::nullopt);
  // The fit runs to the last frame of the second start, not to the first start's horizon.
  EXPECT_EQ(report.at("fit_to_second"), report.at("seconds"));
  EXPECT_EQ(report.at("lyapunov_per_second"), std::nullopt);
  EXPECT_EQ(report.at("lyapunov_blocks"), 0);
}

// The threshold as written: the shortest decimal of the single.
TEST_F(RunReport, WritesTheThresholdAsTheShortestDecimalOfItsSingle) {
  Report({"--frames", "10"});
  EXPECT_NE(FileBytes(folder_ / "run.json").find("\n  \"separation_threshold\": 0.1,\n"),
            std::string::npos)
      << FileBytes(folder_ / "run.json");
}

TEST_F(RunReport, RunEndedBeforeItsFirstFrameHasNoMeasure) {
  const auto report = Report({"--keys", "E"});
  EXPECT_EQ(report.at("frames"), 1);
  EXPECT_EQ(report.at("starts"), 1);
  const auto none = Report({"--adapter", "none", "--keys", "{enter}x"});
  EXPECT_EQ(none.at("frames"), 0);
  EXPECT_EQ(none.at("starts"), 0);
  EXPECT_EQ(none.at("lyapunov_per_second"), std::nullopt);
  EXPECT_EQ(none.at("parting_rate_per_second"), std::nullopt);
  EXPECT_EQ(none.at("energy_change_1_percent"), std::nullopt);
}

// Separation growing linearly from 0 for a second, then by e^(2 t): the fit window is the
// exponential phase from where it is twice the linear growth, and its slope is 2.
TEST(SeparationGrowth, FitsTheRateOfExponentialGrowthAndFindsTheHorizon) {
  measure::SeparationGrowth growth;
  growth.Start();
  const auto separation = [](double t) { return t <= 1 ? 1e-4 * t : 1e-4 * std::exp(2 * (t - 1)); };
  std::optional<double> from;
  std::optional<double> horizon;
  for (int frame = 1; frame <= 500; ++frame) {
    const double t = frame * 0.01;
    const float s = static_cast<float>(separation(t));
    if (!from && s > 2 * (static_cast<float>(separation(0.01)) / 0.01) * t) from = t;
    if (!horizon && s > 0.1f) horizon = t;
    growth.Add(t, s);
  }
  ASSERT_TRUE(growth.Line());
  EXPECT_NEAR(growth.Line()->slope, 2, 1e-6);
  EXPECT_LT(*growth.Line()->uncertainty, 1e-6);
  EXPECT_EQ(growth.Line()->fromSeconds, *from);
  EXPECT_EQ(growth.Line()->toSeconds, *horizon);
  EXPECT_EQ(growth.HorizonSeconds(), horizon);

  // Growth that stays linear up to the horizon has no exponential phase.
  growth.Start();
  for (int frame = 1; frame <= 20000; ++frame) growth.Add(frame * 0.01, 1e-3f * frame * 0.01f);
  EXPECT_FALSE(growth.Line());
  EXPECT_TRUE(growth.HorizonSeconds());
}

}  // namespace
