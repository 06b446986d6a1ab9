// Each frame stores only the rectangle that changed since the frame before, drawn over it
// (disposal "leave in place"), with the pixels inside that did not change transparent: the
// pendulums move in the middle while the chart grows at the right edge, and the still pixels
// between them cost next to nothing as one long run. The colour table is the standard palette
// (every mode's colours are among its 16) and one transparent entry.
#include "frontends/captures/gif_recording.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "frontends/captures/byte_words.h"
#include "frontends/common/output_error.h"
#include "platform/palette.h"

namespace frontends {
namespace {

constexpr std::uint8_t kTransparent = 16;
constexpr std::int64_t kLongestDelay = 0xFFFF;

// `now` with every pixel equal to `before` transparent, eight at a time.
void MarkUnchanged(const std::uint8_t* now, const std::uint8_t* before, int count,
                   std::uint8_t* out) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    const std::uint64_t pixels = LoadWord(now + x);
    const std::uint64_t changed = NonZeroBytes(pixels ^ LoadWord(before + x));
    StoreWord((pixels & changed) | (kTransparent * kEveryByte & ~changed), out + x);
  }
  for (; x < count; ++x) out[x] = now[x] == before[x] ? kTransparent : now[x];
}

std::vector<std::uint32_t> StandardColours() {
  std::vector<std::uint32_t> colours;
  for (int number = 0; number < 16; ++number) {
    colours.push_back(platform::PaletteRgb(16, static_cast<std::uint8_t>(number)));
  }
  return colours;
}

}  // namespace

GifRecording::GifRecording(platform::AtomicFile& out, std::filesystem::path file, int width,
                           int height)
    : out_(out),
      file_(std::move(file)),
      gif_(width, height, StandardColours()),
      width_(width),
      height_(height) {
  RequireWritable(out_, file_);
  Write();
}

GifRecording::~GifRecording() = default;

void GifRecording::Add(Picture picture, RecordingTime at) {
  schedule_.Shown(std::move(picture), at);
  WriteDecided();
}

void GifRecording::Finish(RecordingTime at, RecordingEnd how) {
  schedule_.End(at, how);
  WriteDecided();
  gif_.End();
  Write();
}

void GifRecording::WriteDecided() {
  for (auto& frame : schedule_.TakeDecided()) WriteFrame(std::move(frame.picture), frame.delay);
}

void GifRecording::WriteFrame(Picture picture, std::int64_t delay) {
  const Rectangle changed =
      canvas_.pixels.empty() ? Rectangle{0, 0, width_, height_} : ChangedRectangle(picture);
  WriteImage(changed, picture, std::min(delay, kLongestDelay));
  canvas_ = std::move(picture);
  // A delay too long for one frame goes on in frames that change nothing.
  for (delay -= kLongestDelay; delay > 0; delay -= kLongestDelay) {
    WriteImage({0, 0, 1, 1}, canvas_, std::min(delay, kLongestDelay));
  }
}

GifRecording::Rectangle GifRecording::ChangedRectangle(const Picture& picture) const {
  const std::size_t rowLength = static_cast<std::size_t>(width_);
  const auto now = [&](int y) { return picture.pixels.data() + y * rowLength; };
  const auto before = [&](int y) { return canvas_.pixels.data() + y * rowLength; };
  int top = 0;
  int bottom = height_ - 1;
  while (top <= bottom && std::memcmp(now(top), before(top), rowLength) == 0) ++top;
  // Nothing changed: one pixel (left transparent) carries the delay.
  if (top > bottom) return {0, 0, 1, 1};
  while (std::memcmp(now(bottom), before(bottom), rowLength) == 0) --bottom;
  int left = width_ - 1;
  int right = 0;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* a = now(y);
    const std::uint8_t* b = before(y);
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = width_ - 1;
    while (x > right && a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

void GifRecording::WriteImage(const Rectangle& area, const Picture& picture, std::int64_t delay) {
  line_.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = area.top; y < area.top + area.height; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * width_ + area.left;
    const std::uint8_t* now = picture.pixels.data() + start;
    std::uint8_t* out = line_.data() + static_cast<std::size_t>(y - area.top) * area.width;
    if (canvas_.pixels.empty()) {
      std::copy(now, now + area.width, out);
    } else {
      MarkUnchanged(now, canvas_.pixels.data() + start, area.width, out);
    }
  }
  gif_.Image(area.left, area.top, area.width, area.height, line_.data(), static_cast<int>(delay),
             kTransparent);
  Write();
}

void GifRecording::Write() {
  out_.Write(gif_.Take());
  RequireWritable(out_, file_);
}

}  // namespace frontends
