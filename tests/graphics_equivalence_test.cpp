// Every drawing primitive against a stored record of the pictures it draws: a long
// pseudo-random run of lines, circles, boxes and points in every graphics mode, with and
// without viewport and world window, inside, across and far outside the screen, degenerate
// and erroneous ones included. After each call the whole framebuffer, the error raised and
// the screen generation are folded into a running digest; the digest after every block of
// calls is kept in tests/data/graphics_digests.txt.
//
// The record fixes the drawn pixels exactly: any change to the rasterisers, the mapping or the
// clipping shows up as the first block whose digest moved. Set ONDREVI2_WRITE_GRAPHICS_DIGESTS
// to write the record anew, only for a deliberate change of the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/raster.h"
#include "platform/screen.h"
#include "support/program_run.h"

namespace {

using platform::screen;

constexpr int kCallsPerSetting = 400;
constexpr int kCallsPerBlock = 50;

// splitmix64: the same sequence everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= result < n.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Uniform in [low, high), computed exactly the same on every IEEE machine.
  double Uniform(double low, double high) {
    return low + (high - low) * (static_cast<double>(Next() >> 11) * 0x1p-53);
  }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

enum class Kind { kLine, kCircle, kBox, kFillBox, kPoint };

struct Call {
  Kind kind;
  float a, b, c, d;
  std::optional<int> colour;
};

std::string Describe(const Call& call) {
  static const char* const kNames[] = {"DrawLine", "DrawCircle", "DrawBox", "FillBox", "PlotPoint"};
  char text[200];
  std::snprintf(text, sizeof text, "%s(%.9g, %.9g, %.9g, %.9g) colour %s",
                kNames[static_cast<int>(call.kind)], call.a, call.b, call.c, call.d,
                call.colour ? std::to_string(*call.colour).c_str() : "default");
  return text;
}

// The extent that world (or viewport-relative pixel) coordinates span on the screen.
struct Frame {
  double left, right, bottom, top;  // left < right, bottom < top
  double pixelsPerUnit;             // horizontally
  double pixelsPerUnitDown;         // vertically
  bool window;
  int columns, rows;  // of the viewport
};

float Special(Random& random) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {inf,
                          -inf,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          0.0f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          1073741824.0f,  // 2^30
                          -1073741824.0f,
                          1099511627776.0f,  // 2^40
                          -1099511627776.0f};
  return values[random.Below(static_cast<int>(std::size(values)))];
}

// A magnitude from 2^4 to 2^127 with a random sign.
double Far(Random& random) {
  const int exponent = 4 + random.Below(124);
  const double magnitude = std::ldexp(random.Uniform(1, 2), exponent);
  return random.Chance(50) ? magnitude : -magnitude;
}

float Coordinate(Random& random, double low, double high) {
  const double span = high - low;
  switch (random.Below(10)) {
    case 0:
    case 1:
    case 2:
      return static_cast<float>(random.Uniform(low - 0.1 * span, high + 0.1 * span));
    case 3:
      return static_cast<float>(random.Uniform(low - 3 * span, high + 3 * span));
    case 4:  // on a grid that the mapping may split exactly
      return static_cast<float>(low + span * random.Below(129) / 128);
    case 5:  // halves of whole numbers
      return static_cast<float>(std::floor(random.Uniform(low, high)) + 0.5);
    case 6:
      return static_cast<float>(Far(random));
    case 7:
      return random.Chance(70) ? static_cast<float>(random.Uniform(low, high)) : Special(random);
    default:
      return static_cast<float>(random.Uniform(low, high));
  }
}

std::optional<int> Colour(Random& random) {
  const int pick = random.Below(100);
  if (pick < 4) return std::nullopt;
  if (pick < 6) return -1;
  if (pick < 8) return 1000;
  return random.Below(21);
}

Call MakeLine(Random& random, const Frame& f) {
  Call call{Kind::kLine, 0, 0, 0, 0, Colour(random)};
  if (random.Chance(30)) {
    // Through a visible point, both ends far away along a rational direction.
    const double px = random.Uniform(f.left, f.right);
    const double py = random.Uniform(f.bottom, f.top);
    const double dx = random.Below(41) - 20;
    const double dy = random.Below(41) - 20;
    const int exponent = random.Below(50);
    const double reach = std::ldexp(random.Uniform(1, 2), exponent) / f.pixelsPerUnit;
    const double back = random.Chance(50) ? reach : random.Uniform(0, 2) * reach;
    call.a = static_cast<float>(px - back * dx);
    call.b = static_cast<float>(py - back * dy);
    call.c = static_cast<float>(px + reach * dx);
    call.d = static_cast<float>(py + reach * dy);
  } else {
    call.a = Coordinate(random, f.left, f.right);
    call.b = Coordinate(random, f.bottom, f.top);
    if (random.Chance(5)) {
      call.c = call.a;
      call.d = call.b;
    } else if (random.Chance(10)) {  // horizontal or vertical
      const bool horizontal = random.Chance(50);
      call.c = horizontal ? Coordinate(random, f.left, f.right) : call.a;
      call.d = horizontal ? call.b : Coordinate(random, f.bottom, f.top);
    } else {
      call.c = Coordinate(random, f.left, f.right);
      call.d = Coordinate(random, f.bottom, f.top);
    }
  }
  return call;
}

Call MakeCircle(Random& random, const Frame& f) {
  Call call{Kind::kCircle, 0, 0, 0, 0, Colour(random)};
  const double perPixel = 1 / f.pixelsPerUnit;
  const int pick = random.Below(12);
  if (pick >= 10) {
    // An outline whose box ends just inside or just outside an edge of the viewport.
    const int rx = 1 + random.Below(40);
    const auto ry = static_cast<int>(std::nearbyint(rx * screen.circleAspect256 / 256.0));
    const int slack = random.Below(5) - 2;
    double column = std::round(random.Uniform(0, f.columns - 1));
    double row = std::round(random.Uniform(0, f.rows - 1));
    switch (random.Below(4)) {
      case 0:
        column = rx + slack;
        break;
      case 1:
        column = f.columns - 1 - rx - slack;
        break;
      case 2:
        row = ry + slack;
        break;
      default:
        row = f.rows - 1 - ry - slack;
        break;
    }
    call.a = static_cast<float>(f.window ? f.left + column * perPixel : column);
    call.b = static_cast<float>(f.window ? f.top - row / f.pixelsPerUnitDown : row);
    call.c = static_cast<float>(rx * perPixel);
    return call;
  }
  if (pick < 2) {
    // A far centre with an arc that may reach the screen.
    const int exponent = 8 + random.Below(20);
    const double distance = std::ldexp(random.Uniform(1, 2), exponent);
    const double angle = random.Uniform(0, 6.283185307179586);
    call.a = static_cast<float>((f.left + f.right) / 2 + distance * std::cos(angle) * perPixel);
    call.b = static_cast<float>((f.bottom + f.top) / 2 + distance * std::sin(angle) * perPixel);
    call.c = static_cast<float>((distance + random.Uniform(-300, 300)) * perPixel);
    return call;
  }
  call.a = Coordinate(random, f.left, f.right);
  call.b = Coordinate(random, f.bottom, f.top);
  switch (pick) {
    case 2:
      call.c = static_cast<float>(random.Uniform(0, 12) * perPixel);
      break;
    case 3:
      call.c = static_cast<float>((random.Below(30) + 0.5) * perPixel);
      break;
    case 4:
      call.c = static_cast<float>(random.Uniform(0, 400) * perPixel);
      break;
    case 5:
      call.c = static_cast<float>(random.Uniform(3900, 4300) * perPixel);
      break;
    case 6:
      call.c = random.Chance(50) ? Special(random) : static_cast<float>(-random.Uniform(0, 5));
      break;
    default:
      call.c = static_cast<float>(random.Uniform(0, 60) * perPixel);
      break;
  }
  return call;
}

Call MakeBoxOrPoint(Random& random, const Frame& f, Kind kind) {
  Call call{kind, 0, 0, 0, 0, Colour(random)};
  call.a = Coordinate(random, f.left, f.right);
  call.b = Coordinate(random, f.bottom, f.top);
  call.c = Coordinate(random, f.left, f.right);
  call.d = Coordinate(random, f.bottom, f.top);
  return call;
}

Call MakeCall(Random& random, const Frame& f) {
  const int pick = random.Below(100);
  if (pick < 40) return MakeLine(random, f);
  if (pick < 70) return MakeCircle(random, f);
  if (pick < 78) return MakeBoxOrPoint(random, f, Kind::kBox);
  if (pick < 84) return MakeBoxOrPoint(random, f, Kind::kFillBox);
  return MakeBoxOrPoint(random, f, Kind::kPoint);
}

int Perform(const Call& call) {
  try {
    switch (call.kind) {
      case Kind::kLine:
        platform::DrawLine(call.a, call.b, call.c, call.d, call.colour);
        break;
      case Kind::kCircle:
        platform::DrawCircle(call.a, call.b, call.c, call.colour);
        break;
      case Kind::kBox:
        platform::DrawBox(call.a, call.b, call.c, call.d, call.colour);
        break;
      case Kind::kFillBox:
        platform::FillBox(call.a, call.b, call.c, call.d, call.colour);
        break;
      case Kind::kPoint:
        platform::PlotPoint(call.a, call.b, call.colour);
        break;
    }
  } catch (const platform::RuntimeError& error) {
    return error.code;
  }
  return 0;
}

std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
  std::uint64_t z = digest ^ (value + 0x9E3779B97F4A7C15ull + (digest << 6) + (digest >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// FNV-1a over 64-bit words: every change of a single pixel changes the result.
std::uint64_t FramebufferHash() {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  const std::size_t size = screen.pixels.size();
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, screen.pixels.data() + i, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
  }
  for (; i < size; ++i) hash = (hash ^ screen.pixels[i]) * 0x100000001B3ull;
  return hash;
}

struct Setting {
  bool viewport;
  bool window;
  bool windowFirst;
};

// Chooses and sets a viewport and world window; returns where coordinates land.
Frame Prepare(Random& random, int mode, const Setting& setting, int index) {
  platform::SetScreenMode(mode);
  int left = 0;
  int top = 0;
  int right = screen.width - 1;
  int bottom = screen.height - 1;
  if (setting.viewport) {
    if (index % 3 == 0) {  // a thin one: a pixel, a row or a column
      left = random.Below(screen.width);
      top = random.Below(screen.height);
      right = random.Chance(50) ? left : random.Below(screen.width);
      bottom = right == left ? random.Below(screen.height) : top;
    } else {
      left = random.Below(screen.width);
      top = random.Below(screen.height);
      right = random.Below(screen.width);
      bottom = random.Below(screen.height);
    }
  }
  auto setViewport = [&] {
    if (setting.viewport) platform::SetViewport(left, top, right, bottom);
  };
  const double pixelsWide = std::abs(right - left);
  if (!setting.window) {
    setViewport();
    const double wide = std::abs(right - left) + 1;
    const double high = std::abs(bottom - top) + 1;
    return {0, wide, 0, high, 1, 1, false, static_cast<int>(wide), static_cast<int>(high)};
  }
  float x1, y1, x2, y2;
  switch (index % 4) {
    case 0:  // the main screen's window
      x1 = -4.69f, y1 = -3.9f, x2 = 6.86f, y2 = 3.9f;
      break;
    case 1: {  // a tiny span far from zero: the mapping magnifies the float steps
      const float base = static_cast<float>(random.Uniform(100, 5000));
      x1 = base, y1 = -base, x2 = std::nextafter(std::nextafter(base, 1e9f), 1e9f);
      y2 = static_cast<float>(-base + random.Uniform(0.001, 0.1));
      break;
    }
    default: {
      const double scale = std::ldexp(1.0, random.Below(40) - 20);
      x1 = static_cast<float>(random.Uniform(-10, 10) * scale);
      y1 = static_cast<float>(random.Uniform(-10, 10) * scale);
      const double across = random.Uniform(0.1, 20);
      x2 = static_cast<float>(x1 + across * scale * (random.Chance(50) ? 1 : -1));
      const double up = random.Uniform(0.1, 20);
      y2 = static_cast<float>(y1 + up * scale * (random.Chance(50) ? 1 : -1));
      break;
    }
  }
  if (!setting.windowFirst) setViewport();
  platform::SetWorldWindow(x1, y1, x2, y2);
  if (setting.windowFirst) setViewport();
  const double xLow = std::min(x1, x2);
  const double xHigh = std::max(x1, x2);
  const double yLow = std::min(y1, y2);
  const double yHigh = std::max(y1, y2);
  const int columns = std::abs(right - left) + 1;
  const int rows = std::abs(bottom - top) + 1;
  return {xLow,
          xHigh,
          yLow,
          yHigh,
          std::max(pixelsWide, 1.0) / (xHigh - xLow),
          std::max(rows - 1, 1) / (yHigh - yLow),
          true,
          columns,
          rows};
}

struct Block {
  std::uint64_t digest;
  std::vector<Call> calls;
};

std::vector<Block> DrawEverything() {
  const Setting settings[] = {
      {false, false, false}, {false, true, false}, {false, true, false}, {true, false, false},
      {true, true, false},   {true, true, true},   {true, false, false}, {false, true, false},
  };
  Random random(20240611);
  std::vector<Block> blocks;
  std::uint64_t digest = 0;
  for (const int mode : {12, 9, 2, 3}) {
    int index = 0;
    for (const Setting& setting : settings) {
      const Frame frame = Prepare(random, mode, setting, index++);
      for (int i = 0; i < kCallsPerSetting; ++i) {
        if (blocks.empty() || blocks.back().calls.size() == kCallsPerBlock) blocks.push_back({});
        const Call call = MakeCall(random, frame);
        const int error = Perform(call);
        digest = Mix(digest, static_cast<std::uint64_t>(error));
        digest = Mix(digest, screen.generation);
        digest = Mix(digest, FramebufferHash());
        blocks.back().digest = digest;
        blocks.back().calls.push_back(call);
      }
    }
  }
  return blocks;
}

std::string Hex(std::uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The digests were recorded in a fresh process, the screen's generation counted from there:
// whatever an earlier test's run left behind (an adapter without mode 3, a generation moved
// on) is put back first.
class GraphicsEquivalenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetEverything();
    platform::screen = platform::ScreenState{};
    platform::ResetScreen();
  }
  void TearDown() override { platform::ResetScreen(); }
};

TEST_F(GraphicsEquivalenceTest, EveryPrimitiveDrawsTheRecordedPixels) {
  const std::string path = std::string(ONDREVI2_TEST_DATA) + "/graphics_digests.txt";
  const std::vector<Block> blocks = DrawEverything();
  if (std::getenv("ONDREVI2_WRITE_GRAPHICS_DIGESTS") != nullptr) {
    std::ofstream out(path);
    for (const Block& block : blocks) out << Hex(block.digest) << '\n';
    GTEST_SKIP() << "digests written to " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::string line;
  std::size_t index = 0;
  while (std::getline(in, line)) {
    ASSERT_LT(index, blocks.size()) << "more digests recorded than blocks drawn";
    if (line != Hex(blocks[index].digest)) {
      std::string calls;
      for (const Call& call : blocks[index].calls) calls += "\n  " + Describe(call);
      FAIL() << "block " << index << " (calls " << index * kCallsPerBlock << " on) drew "
             << "other pixels than recorded; its calls:" << calls;
    }
    ++index;
  }
  EXPECT_EQ(index, blocks.size());
}

// Small outlines step through their offsets in integers; that must round exactly as long
// double does, for every radius the short cut takes and every aspect a screen mode has, also
// when the steps start part way (a clipped outline).
TEST(EllipseOffsetTest, IntegerOffsetsOfSmallEllipsesEqualTheLongDoubleOnes) {
  int mismatches = 0;
  std::string firstMismatches;
  for (const int mode : {2, 9, 12, 3}) {
    const int aspect = platform::FindMode(mode)->circleAspect256;
    for (int rx = 1; rx <= platform::kSmallEllipseRadius; ++rx) {
      const long double rxLong = rx;
      const long double ry = rxLong * aspect / 256;
      const auto ryWhole = static_cast<int>(std::rintl(ry));
      for (const bool rows : {false, true}) {
        const int last = rows ? ryWhole : rx;
        for (const int first : {0, last / 3, last}) {
          int expectedD = first;
          platform::ForSmallEllipseOffsets(rx, aspect, rows, first, last, [&](int d, int offset) {
            const long double exact = rows ? platform::EllipseColumnOffset(rxLong, ry, d)
                                           : platform::EllipseRowOffset(rxLong, ry, d);
            if (d == expectedD++ && exact == offset) return;
            if (++mismatches <= 5) {
              firstMismatches += std::string("\n  ") + (rows ? "row" : "column") + " rx " +
                                 std::to_string(rx) + " aspect " + std::to_string(aspect) +
                                 " from " + std::to_string(first) + " at " + std::to_string(d) +
                                 ": " + std::to_string(offset);
            }
          });
          if (expectedD != last + 1) ++mismatches;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << firstMismatches;
}

// An outline wholly inside the clip rectangle is drawn from offsets kept between drawings; each
// drawing must still show exactly its own outline, whatever shape or target came before it.
TEST(EllipseOffsetTest, InsideOutlinesShowTheirOwnPixelsWhateverWasDrawnBefore) {
  struct Shape {
    int rx;
    int aspect256;
    int rowLength;
  };
  const Shape shapes[] = {{5, 256, 640},  {5, 256, 640}, {5, 187, 640}, {5, 256, 720},
                          {6, 256, 640},  {5, 256, 640}, {1, 107, 64},  {40, 166, 720},
                          {40, 166, 640}, {5, 256, 640}};
  constexpr int kRows = 100;
  constexpr int kCentre = 50;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE("rx " + std::to_string(shape.rx) + " aspect " + std::to_string(shape.aspect256) +
                 " row length " + std::to_string(shape.rowLength));
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(shape.rowLength) * kRows, 0);
    platform::RasterSmallEllipse(kCentre, kCentre, shape.rx, shape.aspect256,
                                 {0, 0, shape.rowLength - 1, kRows - 1},
                                 {picture.data(), shape.rowLength, 1});
    std::set<std::pair<int, int>> expected;
    auto putFour = [&](long double dx, long double dy) {
      for (const int x : {kCentre - static_cast<int>(dx), kCentre + static_cast<int>(dx)}) {
        for (const int y : {kCentre - static_cast<int>(dy), kCentre + static_cast<int>(dy)}) {
          expected.insert({x, y});
        }
      }
    };
    const long double rx = shape.rx;
    const long double ry = rx * shape.aspect256 / 256;
    for (int dx = 0; dx <= shape.rx; ++dx) putFour(dx, platform::EllipseRowOffset(rx, ry, dx));
    for (int dy = 0; dy <= std::rintl(ry); ++dy) {
      putFour(platform::EllipseColumnOffset(rx, ry, dy), dy);
    }
    std::set<std::pair<int, int>> drawn;
    for (std::size_t i = 0; i < picture.size(); ++i) {
      if (picture[i] != 0) {
        drawn.insert(
            {static_cast<int>(i % shape.rowLength), static_cast<int>(i / shape.rowLength)});
      }
    }
    EXPECT_EQ(drawn, expected);
  }
}

// Lines step through their offsets in fixed point; that must give the exact floor for every
// step of every line up to the longest run it takes, also when the steps start part way (a
// clipped line). Every line with a run up to 300, and the worst rises of the longest runs.
TEST(LineOffsetTest, FixedPointOffsetsOfLinesAreTheExactOnes) {
  struct Line {
    std::int64_t run;
    std::int64_t rise;
  };
  std::vector<Line> lines;
  for (std::int64_t run = 1; run <= 300; ++run) {
    for (std::int64_t rise = 0; rise <= run; ++rise) lines.push_back({run, rise});
  }
  for (const std::int64_t run : {platform::kFixedPointRun, platform::kFixedPointRun - 1,
                                 std::int64_t{30011}, std::int64_t{16384}}) {
    for (const std::int64_t rise : {std::int64_t{1}, std::int64_t{2}, run / 2, run / 2 + 1, run / 3,
                                    run - 2, run - 1, run, std::int64_t{12289}}) {
      lines.push_back({run, rise});
    }
  }
  int mismatches = 0;
  std::string firstMismatches;
  for (const Line& line : lines) {
    for (const std::int64_t first : {std::int64_t{0}, line.run / 3, line.run}) {
      std::int64_t expectedT = first;
      platform::ForLineOffsets(
          line.run, line.rise, first, line.run, [&](std::int64_t t, std::int64_t offset) {
            const std::int64_t exact = (2 * t * line.rise + line.run) / (2 * line.run);
            if (t == expectedT++ && offset == exact) return;
            if (++mismatches <= 5) {
              firstMismatches += "\n  run " + std::to_string(line.run) + " rise " +
                                 std::to_string(line.rise) + " at " + std::to_string(t) + ": " +
                                 std::to_string(offset);
            }
          });
      if (expectedT != line.run + 1) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0) << firstMismatches;
}

}  // namespace
