// The pendulum model: coefficients, rates, the Runge-Kutta step, the angle wrap and the errors
// of a run that blows up.
//
// The step is checked bit for bit against a reference written here in a different shape (one
// operation per line, its own coefficients, long double sines), so that a changed evaluation
// order or a missing store shows at once. tests/data/model_trace.csv holds the first steps of
// both pendulums; rewrite it with ONDREVI2_WRITE_MODEL_TRACE=1 after an intended change.
#include "simulation/model.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "simulation/state.h"

namespace {

using simulation::PendulumRates;
using simulation::PendulumState;
using simulation::state;

std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}
float FromBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

template <class F>
std::optional<int> RaisedCode(F&& f) {
  try {
    f();
  } catch (const platform::RuntimeError& error) {
    return error.code;
  }
  return std::nullopt;
}

// The start-up values and the first restart, as the program sets them.
void SetDefaults() {
  state = simulation::SimulationState{};
  state.pi = platform::StoreSingle(4.0L * std::atan(1.0L));
  state.twoPi = platform::StoreSingle(2.0L * state.pi);
  simulation::SimParameters& p = state.parameters;
  p.length1 = 1;
  p.length2 = 2;
  p.mass1 = 1;
  p.mass2 = 0.5f;
  p.stepSize = 0.02f;
  for (PendulumState* pendulum : {&state.trajectoryA, &state.trajectoryB}) *pendulum = {};
  state.trajectoryA.omega1 = state.trajectoryA.startOmega1 = 7;
  state.trajectoryB.omega1 = state.trajectoryB.startOmega1 = 7.01f;
  state.halfStep = platform::StoreSingle(p.stepSize / 2.0L);
  state.sixthStep = platform::StoreSingle(p.stepSize / 6.0L);
  simulation::ComputeCoefficients();
}

class ModelTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetErrorTrapping();
    SetDefaults();
  }
  void TearDown() override { platform::ResetErrorTrapping(); }
};

// The coefficients of the default pendulum, worked out by hand. 9.8 is the single
// 0x411CCCCD = 10276045 * 2^-20; times 1.5 that is 15414067.5 * 2^-20, a tie that rounds to the
// even 15414068 * 2^-20 = 0x416B3334. 0.5 / 1.5 * 0.5 * 2 * 2 is 2/3, the single 0x3F2AAAAB.
struct DefaultCoefficients {
  float m2gL1 = FromBits(0x409CCCCD);  // 9.8 / 2, exact
  float m2gL2 = FromBits(0x411CCCCD);  // 9.8
  float mtgL1 = FromBits(0x416B3334);
  float m2L1L1 = 0.5f;
  float m2L1L2 = 1.0f;
  float m2L2L2 = 2.0f;
  float mtL1L1 = 1.5f;
  float reducedL2L2 = FromBits(0x3F2AAAAB);
};

TEST_F(ModelTest, CoefficientsOfTheDefaultPendulum) {
  const DefaultCoefficients expected;
  const simulation::ModelCoefficients& c = state.coefficients;
  EXPECT_EQ(Bits(c.m2gL1), Bits(expected.m2gL1));
  EXPECT_EQ(Bits(c.m2gL2), Bits(expected.m2gL2));
  EXPECT_EQ(Bits(c.mtgL1), Bits(expected.mtgL1));
  EXPECT_EQ(Bits(c.m2L1L1), Bits(expected.m2L1L1));
  EXPECT_EQ(Bits(c.m2L1L2), Bits(expected.m2L1L2));
  EXPECT_EQ(Bits(c.m2L2L2), Bits(expected.m2L2L2));
  EXPECT_EQ(Bits(c.mtL1L1), Bits(expected.mtL1L1));
  EXPECT_EQ(Bits(c.reducedL2L2), Bits(expected.reducedL2L2));
  EXPECT_EQ(Bits(state.pi), 0x40490FDBu);
  EXPECT_EQ(Bits(state.twoPi), 0x40C90FDBu);
}

// ---- Reference step ----------------------------------------------------------------------------
// y = {theta1, omega1, theta2, omega2}; one operation per line, left to right as written.

using Quad = std::array<float, 4>;

Quad ReferenceRates(const Quad& y) {
  const DefaultCoefficients k;
  const long double delta = static_cast<long double>(y[2]) - static_cast<long double>(y[0]);
  const long double s = sinl(delta);
  const long double c = cosl(delta);
  const long double sin1 = sinl(y[0]);
  const long double sin2 = sinl(y[2]);

  long double a = k.m2L1L2;
  a *= s;
  a *= y[3];
  a *= y[3];
  long double b = k.mtgL1;
  b *= sin1;
  long double inner = k.m2L1L1;
  inner *= s;
  inner *= y[1];
  inner *= y[1];
  long double gravity = k.m2gL1;
  gravity *= sin2;
  inner += gravity;
  long double n1 = a - b;
  n1 += c * inner;
  long double d1 = k.m2L1L1;
  d1 *= c;
  d1 *= c;
  d1 = k.mtL1L1 - d1;

  long double e = -k.m2L1L2;
  e *= s;
  e *= y[1];
  e *= y[1];
  long double f = k.m2gL2;
  f *= sin2;
  long double inner2 = -k.reducedL2L2;
  inner2 *= s;
  inner2 *= y[3];
  inner2 *= y[3];
  long double gravity2 = k.m2gL2;
  gravity2 *= sin1;
  inner2 += gravity2;
  long double n2 = e - f;
  n2 += c * inner2;
  long double d2 = k.reducedL2L2;
  d2 *= c;
  d2 *= c;
  d2 = k.m2L2L2 - d2;

  return {y[1], static_cast<float>(n1 / d1), y[3], static_cast<float>(n2 / d2)};
}

float ReferenceWrap(float x, float twoPi) {
  while (x < 0) x = x + twoPi;
  while (x > twoPi) x = x - twoPi;
  return x;
}

Quad ReferenceStep(const Quad& y, float step) {
  const float half = static_cast<float>(static_cast<long double>(step) / 2);
  const float sixth = static_cast<float>(static_cast<long double>(step) / 6);
  std::array<Quad, 4> k;
  Quad stage = y;
  for (int i = 0; i < 4; ++i) {
    k[i] = ReferenceRates(stage);
    if (i == 3) break;
    const float fraction = i < 2 ? half : step;
    for (int j = 0; j < 4; ++j) {
      stage[j] = static_cast<float>(static_cast<long double>(fraction) * k[i][j] + y[j]);
    }
  }
  Quad next;
  for (int j = 0; j < 4; ++j) {
    long double sum = static_cast<long double>(k[1][j]) + k[2][j];
    sum *= 2;
    sum += k[0][j];
    sum += k[3][j];
    next[j] = static_cast<float>(sum * sixth + y[j]);
  }
  const float twoPi = FromBits(0x40C90FDB);
  next[0] = ReferenceWrap(next[0], twoPi);
  next[2] = ReferenceWrap(next[2], twoPi);
  return next;
}

Quad AsQuad(const PendulumState& p) {
  return {p.theta1, p.omega1, p.theta2, p.omega2};
}

std::array<std::uint32_t, 4> BitsOf(const Quad& q) {
  return {Bits(q[0]), Bits(q[1]), Bits(q[2]), Bits(q[3])};
}

void ExpectSameBits(const Quad& actual, const Quad& expected) {
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(Bits(actual[j]), Bits(expected[j]))
        << "component " << j << ": " << actual[j] << " vs " << expected[j];
  }
}

// ---- Rates
// ---------------------------------------------------------------------------------------

TEST_F(ModelTest, AtRestTheFirstRatesHaveNoAcceleration) {
  const PendulumRates k1 = simulation::ComputeDerivatives(0, 7, 0, 0);
  EXPECT_EQ(k1.dTheta1, 7.0f);
  EXPECT_EQ(k1.dOmega1, 0.0f);
  EXPECT_EQ(k1.dTheta2, 0.0f);
  EXPECT_EQ(k1.dOmega2, 0.0f);
}

TEST_F(ModelTest, RatesMatchTheReference) {
  const Quad states[] = {
      {0.1f, 0, 0, 0},
      {0, 0, 0.2f, 0},
      {0.3f, -1.5f, 5.9f, 2.25f},
      {6.2f, 7, 0.001f, -9},
      {-0.5f, 3, 13.75f, 40},
      {1000.25f, -60, -2000.5f, 0.125f},
      {2.5e8f, 1e4f, -3e8f, -1e5f},
  };
  for (const Quad& y : states) {
    SCOPED_TRACE(testing::Message() << y[0] << " " << y[1] << " " << y[2] << " " << y[3]);
    const PendulumRates r = simulation::ComputeDerivatives(y[0], y[1], y[2], y[3]);
    ExpectSameBits({r.dTheta1, r.dOmega1, r.dTheta2, r.dOmega2}, ReferenceRates(y));
  }
}

// Gravity pulls a displaced bob back under its pivot and drags the other rod after it; the two
// rods in line only turn the upper one. Mirrored angles give mirrored accelerations.
TEST_F(ModelTest, GravityTurnsTheRodsBackTowardsTheVertical) {
  struct Case {
    float theta1;
    float theta2;
    int signOmega1;
    int signOmega2;
  };
  const Case cases[] = {{0.1f, 0, -1, 1}, {0, 0.1f, 1, -1}, {0.1f, 0.1f, -1, 0}};
  const auto sign = [](float v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.theta1 << " " << c.theta2);
    const PendulumRates right = simulation::ComputeDerivatives(c.theta1, 0, c.theta2, 0);
    const PendulumRates left = simulation::ComputeDerivatives(-c.theta1, 0, -c.theta2, 0);
    EXPECT_EQ(sign(right.dOmega1), c.signOmega1);
    EXPECT_EQ(sign(right.dOmega2), c.signOmega2);
    EXPECT_EQ(left.dOmega1, -right.dOmega1);
    EXPECT_EQ(left.dOmega2, -right.dOmega2);
  }
}

// ---- One step
// ------------------------------------------------------------------------------------

TEST_F(ModelTest, FirstStepOfBothPendulums) {
  struct Case {
    PendulumState* pendulum;
    Quad approximately;
  };
  const Case cases[] = {
      {&state.trajectoryA, {0.1396f, 6.946f, 0.000409f, 0.0607f}},
      {&state.trajectoryB, {0.1398f, 6.956f, 0.000410f, 0.0610f}},
  };
  for (const Case& c : cases) {
    const float startOmega1 = c.pendulum->startOmega1;
    const Quad before = AsQuad(*c.pendulum);
    simulation::IntegrateStep(*c.pendulum);
    const Quad after = AsQuad(*c.pendulum);
    SCOPED_TRACE(testing::Message() << "omega1 " << before[1]);
    ExpectSameBits(after, ReferenceStep(before, 0.02f));
    EXPECT_NEAR(after[0], c.approximately[0], 5e-5);
    EXPECT_NEAR(after[1], c.approximately[1], 5e-4);
    EXPECT_NEAR(after[2], c.approximately[2], 5e-7);
    EXPECT_NEAR(after[3], c.approximately[3], 5e-5);
    EXPECT_EQ(c.pendulum->startOmega1, startOmega1);
  }
}

TEST_F(ModelTest, FiveHundredStepsMatchTheReference) {
  Quad reference = AsQuad(state.trajectoryA);
  for (int step = 1; step <= 500; ++step) {
    simulation::IntegrateStep(state.trajectoryA);
    reference = ReferenceStep(reference, 0.02f);
    ASSERT_EQ(BitsOf(AsQuad(state.trajectoryA)), BitsOf(reference)) << "step " << step;
  }
}

TEST_F(ModelTest, AnglesAreWrappedAfterALargeStepButVelocitiesAreNot) {
  state.parameters.stepSize = 3.0f;
  state.halfStep = 1.5f;
  state.sixthStep = platform::StoreSingle(3.0L / 6);
  state.trajectoryA.omega1 = 40;
  const Quad before = AsQuad(state.trajectoryA);
  simulation::IntegrateStep(state.trajectoryA);
  const Quad after = AsQuad(state.trajectoryA);
  ExpectSameBits(after, ReferenceStep(before, 3.0f));
  for (const float angle : {after[0], after[2]}) {
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, state.twoPi);
  }
}

// ---- Stored trace
// --------------------------------------------------------------------------------

constexpr int kTraceSteps = 500;
const char* const kTraceHeader =
    "step,A.theta1,A.omega1,A.theta2,A.omega2,B.theta1,B.omega1,B.theta2,B.omega2";

std::vector<std::string> ComputeTrace() {
  std::vector<std::string> rows;
  for (int step = 1; step <= kTraceSteps; ++step) {
    simulation::IntegrateStep(state.trajectoryA);
    simulation::IntegrateStep(state.trajectoryB);
    std::string row = std::to_string(step);
    for (const PendulumState* p : {&state.trajectoryA, &state.trajectoryB}) {
      for (const float v : AsQuad(*p)) {
        char field[32];
        std::snprintf(field, sizeof field, ",%.9g", static_cast<double>(v));
        row += field;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TEST_F(ModelTest, BothPendulumsFollowTheStoredTrace) {
  const std::string path = std::string(ONDREVI2_TEST_DATA) + "/model_trace.csv";
  const std::vector<std::string> rows = ComputeTrace();
  if (std::getenv("ONDREVI2_WRITE_MODEL_TRACE") != nullptr) {
    std::ofstream out(path);
    out << kTraceHeader << '\n';
    for (const std::string& row : rows) out << row << '\n';
    GTEST_SKIP() << "trace written to " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, kTraceHeader);
  int step = 0;
  while (std::getline(in, line)) {
    ASSERT_LT(step, kTraceSteps);
    // Compare the floats, not the text: %.9g round-trips every single.
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, ',');
    ASSERT_EQ(std::stoi(field), step + 1);
    std::istringstream actual(rows[step]);
    std::getline(actual, field, ',');
    for (int j = 0; j < 8; ++j) {
      std::string expectedField;
      std::string actualField;
      ASSERT_TRUE(std::getline(fields, expectedField, ',')) << "row " << step + 1;
      std::getline(actual, actualField, ',');
      ASSERT_EQ(Bits(std::strtof(actualField.c_str(), nullptr)),
                Bits(std::strtof(expectedField.c_str(), nullptr)))
          << "step " << step + 1 << " column " << j + 1;
    }
    ++step;
  }
  EXPECT_EQ(step, kTraceSteps);
}

// ---- Errors of a run that blows up
// ---------------------------------------------------------------

TEST_F(ModelTest, ArithmeticErrorsOfTheModel) {
  struct Case {
    const char* name;
    std::function<void()> run;
    int error;
  };
  const auto withStep = [](float step) {
    state.parameters.stepSize = step;
    state.halfStep = platform::StoreSingle(step / 2.0L);
    state.sixthStep = platform::StoreSingle(step / 6.0L);
  };
  const Case cases[] = {
      {"a stage angle beyond 2^31",
       [&] {
         withStep(1e30f);
         simulation::IntegrateStep(state.trajectoryA);
       },
       platform::kIllegalFunctionCall},
      {"a stage angle beyond the single range",
       [&] {
         withStep(1e38f);
         simulation::IntegrateStep(state.trajectoryA);
       },
       platform::kOverflow},
      {"an angle difference beyond 2^31 from angles within it",
       [] { simulation::ComputeDerivatives(-0x1p30f, 0, 0x1p30f + 128, 0); },
       platform::kIllegalFunctionCall},
      {"an acceleration beyond the single range",
       [] { simulation::ComputeDerivatives(0, 1e30f, 1, 0); }, platform::kOverflow},
      {"coefficients without mass",
       [] {
         state.parameters.mass1 = 0;
         state.parameters.mass2 = 0;
         simulation::ComputeCoefficients();
       },
       platform::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefaults();
    EXPECT_EQ(RaisedCode(c.run), c.error);
  }
  // The difference of exactly 2^31 is still evaluated.
  SetDefaults();
  EXPECT_EQ(RaisedCode([] { simulation::ComputeDerivatives(-0x1p30f, 0, 0x1p30f, 0); }),
            std::nullopt);
}

// Doubling the step after every frame, as repeated "2" does, ends in one of the two arithmetic
// errors before the step itself leaves the single range; until then every wrapped angle stays
// within one turn.
TEST_F(ModelTest, DoublingTheStepEndsInAnArithmeticError) {
  std::optional<int> raised;
  int doublings = 0;
  while (!raised) {
    raised = RaisedCode([] {
      simulation::IntegrateStep(state.trajectoryA);
      simulation::IntegrateStep(state.trajectoryB);
    });
    if (raised) break;
    for (const PendulumState* p : {&state.trajectoryA, &state.trajectoryB}) {
      ASSERT_GE(p->theta1, 0);
      ASSERT_LE(p->theta1, state.twoPi);
      ASSERT_GE(p->theta2, 0);
      ASSERT_LE(p->theta2, state.twoPi);
    }
    ASSERT_LT(doublings, 133);
    state.parameters.stepSize = platform::StoreSingle(2.0L * state.parameters.stepSize);
    state.sixthStep = platform::StoreSingle(state.parameters.stepSize / 6.0L);
    state.halfStep = platform::StoreSingle(state.parameters.stepSize / 2.0L);
    ++doublings;
  }
  EXPECT_TRUE(*raised == platform::kOverflow || *raised == platform::kIllegalFunctionCall)
      << *raised;
}

// ---- WrapAngle
// -----------------------------------------------------------------------------------

float OracleWrap(float x) {
  return ReferenceWrap(x, state.twoPi);
}

TEST_F(ModelTest, WrapAngleNamedCases) {
  const float twoPi = state.twoPi;
  struct Case {
    const char* name;
    float angle;
    float expected;
  };
  const Case cases[] = {
      {"zero stays", 0.0f, 0.0f},
      {"twoPi stays", twoPi, twoPi},
      {"within the turn", 3.0f, 3.0f},
      {"just above twoPi", std::nextafter(twoPi, 7.0f), std::nextafter(twoPi, 7.0f) - twoPi},
      {"6.5", 6.5f, 6.5f - twoPi},
      {"-0.1", -0.1f, twoPi + -0.1f},
      {"-twoPi becomes 0", -twoPi, 0.0f},
      {"a tiny negative angle becomes twoPi", -1e-30f, twoPi},
      {"three turns and a bit", 3 * 6.2831855f + 1, OracleWrap(3 * 6.2831855f + 1)},
      {"minus four turns and a bit", -4 * 6.2831855f - 0.5f, OracleWrap(-4 * 6.2831855f - 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bits(simulation::WrapAngle(c.angle)), Bits(c.expected));
    EXPECT_EQ(Bits(simulation::WrapAngle(c.angle)), Bits(OracleWrap(c.angle)));
  }
}

// Where the loop of single subtractions ends, the wrap returns exactly its result: a few values
// in every binade from 2^-10 to 2^26, both signs, and 2^27 itself, the largest magnitude from
// which the loop still gets down (below 2^27 the ulp is 8, so the first pass moves).
TEST_F(ModelTest, WrapAngleAgreesWithTheLoopInEveryBinade) {
  for (int e = -10; e <= 27; ++e) {
    const float floor = std::ldexp(1.0f, e);
    const float values[] = {floor, floor * 1.3183099f, std::nextafter(2 * floor, 0.0f)};
    for (const float v : values) {
      if (e == 27 && v != floor) continue;
      for (const float angle : {v, -v}) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << angle);
        ASSERT_EQ(Bits(simulation::WrapAngle(angle)), Bits(OracleWrap(angle)));
      }
    }
  }
}

// In [8, 16) twoPi is exactly half an ulp away from a multiple of the ulp, so each pass rounds
// a tie to even; every single of the binade is checked, and a stride through the next binades.
TEST_F(ModelTest, WrapAngleAgreesWithTheLoopInTheTieBinade) {
  int mismatches = 0;
  for (float x = 8.0f; x < 16.0f; x = std::nextafter(x, 16.0f)) {
    for (const float angle : {x, -x}) {
      if (Bits(simulation::WrapAngle(angle)) != Bits(OracleWrap(angle)) && ++mismatches < 5) {
        ADD_FAILURE() << std::hexfloat << angle;
      }
    }
  }
  for (std::uint32_t bits = Bits(16.0f); bits < Bits(4096.0f); bits += 997) {
    for (const float angle : {FromBits(bits), -FromBits(bits)}) {
      if (Bits(simulation::WrapAngle(angle)) != Bits(OracleWrap(angle)) && ++mismatches < 5) {
        ADD_FAILURE() << std::hexfloat << angle;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The wrap follows whatever twoPi holds. With other last bits of twoPi the tie falls into
// binades wide enough for jumps (0x40C90FDC: [32, 64), where the passes depend on the parity of
// the value until the first pass has rounded it to even), so these exercise that rounding.
TEST_F(ModelTest, WrapAngleAgreesWithTheLoopForOtherTurnLengths) {
  const std::uint32_t turns[] = {0x40C90FDC, 0x40C90FDA, 0x40C90FD8, 0x3F800001, 0x41C80000};
  int mismatches = 0;
  for (const std::uint32_t turn : turns) {
    state.twoPi = FromBits(turn);
    for (std::uint32_t bits = Bits(state.twoPi); bits < Bits(65536.0f); bits += 4099) {
      for (const float angle : {FromBits(bits), -FromBits(bits)}) {
        if (Bits(simulation::WrapAngle(angle)) != Bits(OracleWrap(angle)) && ++mismatches < 5) {
          ADD_FAILURE() << std::hexfloat << "twoPi " << state.twoPi << " angle " << angle;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Beyond 2^27 a pass no longer changes the angle; the wrap ends anyway with the exact remainder
// modulo twoPi, which is a single in [0, twoPi).
TEST_F(ModelTest, WrapAngleOfHugeAnglesEndsWithTheRemainder) {
  const float twoPi = state.twoPi;
  // twoPi * 2^25 is a whole number of turns: its remainder is 0 for either sign.
  const float values[] = {0x1p27f + 16, 0x1p28f, std::ldexp(twoPi, 25), 1e20f, 0x1.fffffep127f};
  for (const float v : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << v);
    const float r = static_cast<float>(std::fmod(static_cast<long double>(v), twoPi));
    EXPECT_EQ(Bits(simulation::WrapAngle(v)), Bits(r));
    EXPECT_EQ(Bits(simulation::WrapAngle(-v)), Bits(r == 0 ? 0.0f : twoPi - r));
    for (const float wrapped : {simulation::WrapAngle(v), simulation::WrapAngle(-v)}) {
      EXPECT_GE(wrapped, 0);
      EXPECT_LE(wrapped, twoPi);
    }
  }
}

TEST_F(ModelTest, WrapAngleOfValuesThatCannotBeStored) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(simulation::WrapAngle(kInf), 0.0f);
  EXPECT_EQ(simulation::WrapAngle(-kInf), 0.0f);
  EXPECT_TRUE(std::isnan(simulation::WrapAngle(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
