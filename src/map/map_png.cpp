/*
 * Paints the outcomes of a map's cells into an RGB picture in memory and writes it as a PNG.
 * DrawMap measures its texts and ticks first, because they decide the picture's size, then paints
 * plot, axes, colour bar and legend on a Canvas and takes the finished picture out of it. One
 * logarithmic scale, from ScaleStart to the frame limit, serves cells, bar and ticks, so a colour
 * in the plot can be read off the bar. CommitMapPng then encodes the picture into an output opened
 * earlier and commits it.
 */
#include "map/map_png.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "map/cell_runner.h"
#include "map/map_grid.h"
#include "platform/atomic_file.h"
#include "platform/font.h"
#include "platform/png_file.h"

namespace map {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kNotRun{160, 160, 160};
constexpr Rgb kFailed{220, 30, 30};  // outside the scale, which has no red

// A perceptually even scale from dark violet (soon) to yellow (late), sampled at nine points.
constexpr std::array<Rgb, 9> kScale{{{68, 1, 84},
                                     {71, 44, 122},
                                     {59, 81, 139},
                                     {44, 113, 142},
                                     {33, 144, 141},
                                     {39, 173, 129},
                                     {92, 200, 99},
                                     {170, 220, 50},
                                     {253, 231, 37}}};

// Mixes the two neighbouring samples in proportion: 0.0625 lies at 0.5 of the 8 intervals, halfway
// between the first two, and gives {70, 23, 103}. Fractions outside 0 to 1 take the end colours.
Rgb ScaleColour(double fraction) {
  const double at = std::clamp(fraction, 0.0, 1.0) * (kScale.size() - 1);
  // At fraction 1 `at` is 8, the last index; holding `low` at 7 makes t 1 and keeps kScale[low +
  // 1] inside the array.
  const std::size_t low = std::min(static_cast<std::size_t>(at), kScale.size() - 2);
  const double t = at - static_cast<double>(low);
  const auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  const Rgb& a = kScale[low];
  const Rgb& b = kScale[low + 1];
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Owns the picture while it is drawn. Lines and letters all go through Fill, which clips at the
// edges, so a shape reaching outside is cut off rather than written out of bounds.
class Canvas {
 public:
  Canvas(int width, int height) : picture_{width, height, {}} {
    // The cast comes first so that the product is formed in size_t, where a large map does not
    // overflow an int. 255 in each byte makes the ground white.
    picture_.rgb.assign(static_cast<std::size_t>(width) * height * 3, 255);
  }

  void Fill(int x, int y, int w, int h, Rgb colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, picture_.height); ++row) {
      for (int column = std::max(x, 0); column < std::min(x + w, picture_.width); ++column) {
        std::uint8_t* p =
            &picture_.rgb[(static_cast<std::size_t>(row) * picture_.width + column) * 3];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
      }
    }
  }

  // Draws its lines one pixel outside the given rectangle, so the contents stay uncovered: for 512
  // x 512 at (96, 72) they lie at x 95 and 608 and y 71 and 584.
  void Frame(int x, int y, int w, int h) {
    Fill(x - 1, y - 1, w + 2, 1, kBlack);
    Fill(x - 1, y + h, w + 2, 1, kBlack);
    Fill(x - 1, y - 1, 1, h + 2, kBlack);
    Fill(x + w, y - 1, 1, h + 2, kBlack);
  }

  // ASCII text, its top left corner at (x, y), 8 x 16 pixels a character.
  void Text(int x, int y, std::string_view text) {
    for (const char character : text) {
      const auto code = static_cast<std::uint8_t>(character);
      const std::span<const std::uint8_t> rows = platform::GlyphRows(16, code);
      for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 8; ++column) {
          // Unset pixels are left alone, so text lies over whatever was painted before.
          if (platform::GlyphPixelSet(rows[row], code, column)) {
            Fill(x + column, y + static_cast<int>(row), 1, 1, kBlack);
          }
        }
      }
      x += 8;
    }
  }

  // Moves the picture out, so it must be the last call on a canvas.
  MapPicture Take() { return std::move(picture_); }

 private:
  MapPicture picture_;
};

// Has to agree with the 8 pixels Text moves on per character, or centred and right-aligned labels
// shift.
int TextWidth(std::string_view text) {
  return 8 * static_cast<int>(text.size());
}

// Four significant digits: 3.14159 becomes 3.142. Values under 1e-12 are written as 0, since the
// middle of an axis symmetric about 0 may come out as a rounding remainder.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", std::fabs(value) < 1e-12 ? 0.0 : value);
  return text;
}

std::string Title(const MapSettings& settings) {
  switch (settings.until) {
    case Until::Part:
      return "Time until the two pendulums part (separation above 0.1 of the largest)";
    case Until::Flip:
      return "Time until the lower rod of the first pendulum flips over the top";
    case Until::FlipEither:
      return "Time until either rod of the first pendulum flips over the top";
  }
  return "";
}

// The start quantities that are not on an axis, and the run's step and limit.
std::string StartLine(const MapSettings& settings) {
  std::string line = "omega " + Number(settings.omega) + " rad/s";
  // Quantities on an axis differ from cell to cell and are left out. The default map gives "omega
  // 7 rad/s, domega 0.01 rad/s, ratio 2, mass 0.5; step 0.02 s, up to 20 s".
  for (const Quantity q :
       {Quantity::DOmega, Quantity::Angle1, Quantity::Angle2, Quantity::Ratio, Quantity::Mass}) {
    if (settings.x.quantity == q || settings.y.quantity == q) continue;
    line += ", " + std::string(QuantityName(q)) + " " + Number(QuantityIn(settings.fixed, q));
    if (q == Quantity::DOmega) line += " rad/s";
  }
  line += "; step " + Number(settings.step) + " s, up to " + Number(settings.seconds) + " s";
  return line;
}

// 1, 2 and 5 times the powers of ten from `low` to `high`.
std::vector<double> ScaleTicks(double low, double high) {
  std::vector<double> ticks;
  for (double decade = std::pow(10.0, std::floor(std::log10(low))); decade <= high; decade *= 10) {
    for (const double m : {1.0, 2.0, 5.0}) {
      const double tick = m * decade;
      if (tick >= low * (1 - 1e-9) && tick <= high * (1 + 1e-9)) ticks.push_back(tick);
    }
  }
  return ticks;
}

// The scale starts at the 1, 2 or 5 times a power of ten at or below the earliest time of the
// map (one step at the least), so that its colours spread over the times there are.
double ScaleStart(const MapSettings& settings, const std::vector<std::int64_t>& frames) {
  // Starting from the limit gives a map without a single timed cell a usable value. Outcomes below
  // 1, kNotDone among them, do not count as times.
  std::int64_t earliest = FrameLimit(settings);
  for (const std::int64_t frame : frames) {
    if (frame >= 1 && frame < earliest) earliest = frame;
  }
  const double seconds = static_cast<double>(earliest) * settings.step;
  double start = settings.step;
  // The ticks rise, so the last one assigned is the highest not past the earliest time: 171 frames
  // of 0.02 s are 3.42 s and start the scale at 2. With no tick in between, the step itself stays.
  for (const double tick : ScaleTicks(settings.step, seconds)) start = tick;
  // ScaleTicks may let in a tick a hair below the step; the scale must not begin there.
  return std::max(start, settings.step);
}

}  // namespace

// `frames` must hold x.cells * y.cells outcomes, row after row from the bottom of the map, cell
// (x, y) at y * nx + x.
MapPicture DrawMap(const MapSettings& settings, const std::vector<std::int64_t>& frames) {
  const int nx = settings.x.cells;
  const int ny = settings.y.cells;
  // The longer side gets at most 512 pixels while its cells fit: 100 cells are 5 pixels each, a
  // side of 500. Beyond 512 cells each keeps one pixel and the picture grows instead.
  const int cell = std::max(1, 512 / std::max(nx, ny));
  const int plotW = nx * cell;
  const int plotH = ny * cell;
  // A flat map, say 512 x 10 cells, would leave no height for the bar and its legend without this
  // minimum.
  const int barAreaH = std::max(plotH, 240);
  const int left = 96;
  const int top = 72;
  const int bottom = 56;
  const int barX = left + plotW + 32;
  const int barW = 20;
  const std::string title = Title(settings);
  const std::string startLine = StartLine(settings);
  const std::int64_t limit = FrameLimit(settings);
  // The time of the last whole step, which may lie below the limit given: 1 s in steps of 0.3 s
  // ends at 0.9.
  const double high = static_cast<double>(limit) * settings.step;
  const std::string noneText = "none by " + Number(high) + " s";
  bool anyNotRun = false;
  bool anyFailed = false;
  for (const std::int64_t frame : frames) {
    anyNotRun = anyNotRun || frame == kNotDone;
    anyFailed = anyFailed || IsFailure(frame);
  }
  // Room right of the bar for its widest text: a tick's value or a legend entry.
  int legendW = std::max(TextWidth(noneText), TextWidth("run failed"));
  for (const double tick : ScaleTicks(ScaleStart(settings, frames), high)) {
    legendW = std::max(legendW, TextWidth(Number(tick)));
  }
  const int width =
      std::max({barX + barW + 8 + legendW + 8, TextWidth(title) + 16, TextWidth(startLine) + 16});
  const int height = top + barAreaH + bottom;
  Canvas canvas(width, height);

  const double low = ScaleStart(settings, frames);
  const double span = std::log(high / low);
  // Equal ratios of time take equal lengths: between 0.02 and 20, 0.2 lies at a third. Times below
  // `low` are raised to it, which keeps the logarithm defined. When the scale has no length, as
  // with a limit of one step, it returns 1 instead of dividing by zero.
  const auto fraction = [&](double seconds) {
    return span > 0 ? std::log(std::max(seconds, low) / low) / span : 1.0;
  };

  for (int y = 0; y < ny; ++y) {
    for (int x = 0; x < nx; ++x) {
      const std::int64_t frame = frames[static_cast<std::size_t>(y * nx + x)];
      Rgb colour = kWhite;
      if (frame == kNotDone) {
        colour = kNotRun;
      } else if (IsFailure(frame)) {
        colour = kFailed;
      } else if (frame != kNever) {
        colour = ScaleColour(fraction(static_cast<double>(frame) * settings.step));
      }
      // Pixel rows count downwards and map rows upwards, so y is turned round and row 0 lands at
      // the bottom.
      canvas.Fill(left + x * cell, top + (ny - 1 - y) * cell, cell, cell, colour);
    }
  }
  canvas.Frame(left, top, plotW, plotH);

  canvas.Text(8, 8, title);
  canvas.Text(8, 28, startLine);
  canvas.Text(8, top - 20, QuantityLabel(settings.y.quantity));
  // Values at both edges and the middle of each axis.
  for (int k = 0; k <= 2; ++k) {
    const double t = k / 2.0;
    const int px = left + static_cast<int>(std::lround(t * plotW));
    const std::string xValue = Number(settings.x.from + (settings.x.to - settings.x.from) * t);
    // At the far edge px is one past the plot's last column, so the mark steps back by one: 608
    // becomes 607 for a 512 pixel plot at 96. The y marks do the same at the bottom edge.
    canvas.Fill(px - (k == 2 ? 1 : 0), top + plotH + 1, 1, 5, kBlack);
    canvas.Text(std::clamp(px - TextWidth(xValue) / 2, 0, width - TextWidth(xValue)),
                top + plotH + 8, xValue);
    const int py = top + plotH - static_cast<int>(std::lround(t * plotH));
    const std::string yValue = Number(settings.y.from + (settings.y.to - settings.y.from) * t);
    canvas.Fill(left - 6, py - (k == 2 ? 0 : 1), 5, 1, kBlack);
    canvas.Text(std::max(0, left - 10 - TextWidth(yValue)), py - 8, yValue);
  }
  const std::string xLabel = QuantityLabel(settings.x.quantity);
  canvas.Text(left + plotW / 2 - TextWidth(xLabel) / 2, top + plotH + 30, xLabel);

  // The colour bar, late at the top, and what white, red and grey mean below it.
  const int barH = barAreaH - 40 - (anyFailed ? 24 : 0) - (anyNotRun ? 24 : 0);
  for (int row = 0; row < barH; ++row) {
    canvas.Fill(barX, top + row, barW, 1, ScaleColour(1.0 - (row + 0.5) / barH));
  }
  canvas.Frame(barX, top, barW, barH);
  canvas.Text(barX - 8, top - 20, "seconds");
  for (const double tick : ScaleTicks(low, high)) {
    // Counted up from the bar's bottom row, so fraction 0 meets the last row and fraction 1 the
    // first, in step with the colours painted above.
    const int py = top + barH - 1 - static_cast<int>(std::lround(fraction(tick) * (barH - 1)));
    canvas.Fill(barX + barW + 1, py, 4, 1, kBlack);
    canvas.Text(barX + barW + 8, py - 8, Number(tick));
  }
  int legendY = top + barH + 12;
  canvas.Frame(barX, legendY, barW, 12);
  canvas.Text(barX + barW + 8, legendY - 2, noneText);
  if (anyFailed) {
    legendY += 24;
    canvas.Fill(barX, legendY, barW, 12, kFailed);
    canvas.Frame(barX, legendY, barW, 12);
    canvas.Text(barX + barW + 8, legendY - 2, "run failed");
  }
  if (anyNotRun) {
    legendY += 24;
    canvas.Fill(barX, legendY, barW, 12, kNotRun);
    canvas.Frame(barX, legendY, barW, 12);
    canvas.Text(barX + barW + 8, legendY - 2, "not run");
  }
  return canvas.Take();
}

void CommitMapPng(const MapPicture& picture, platform::AtomicFile& out,
                  const std::filesystem::path& file) {
  // A failed encoding is reported here only if the output itself has no error; otherwise the code
  // goes on to Commit, whose error number goes into the message.
  const bool encoded =
      platform::EncodeRgbPng(out, picture.width, picture.height, picture.rgb.data());
  if (out.error() == 0 && !encoded) {
    throw MapError("cannot write " + file.string() + ": PNG encoding failed");
  }
  const int error = out.Commit();
  if (error != 0) throw MapError(platform::WriteFailureMessage(file, error, out.target()));
}

}  // namespace map
