/*
 * Turns palette numbers into RGB bytes and encodes them as a PNG into an atomic file.
 * WriteScreenPng takes its colours from the screen state, the picture functions from the standard
 * 16-colour palette, and both kinds share WritePng. Encoding does not put the file in place: the
 * two functions that open their own output finish with CommitOutput, while a direct caller of
 * EncodePicturePng has to commit.
 */
#include "frontends/captures/screen_png.h"

#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/png_file.h"

namespace frontends {
namespace {

// Writes width x height pixels, each the colour `rgb` gives palette number `pixels[i]`, into
// `out`; `file` names it in messages.
void WritePng(int width, int height, const std::uint8_t* pixels, auto rgb,
              platform::AtomicFile& out, const std::filesystem::path& file) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t colour = rgb(pixels[i]);
    // Red sits in bits 16 to 23 and goes first: 0xAA5500 becomes the bytes AA, 55, 00.
    bytes[3 * i] = static_cast<std::uint8_t>(colour >> 16);
    bytes[3 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
    bytes[3 * i + 2] = static_cast<std::uint8_t>(colour);
  }
  const bool encoded = platform::EncodeRgbPng(out, width, height, bytes.data());
  // A write error stays in out.error() for whoever commits; only a failure without one raises
  // here.
  if (out.error() == 0 && !encoded) {
    throw OutputError("cannot write " + file.string() + ": PNG encoding failed",
                      "PNG encoding failed");
  }
}

std::uint32_t StandardRgb(std::uint8_t number) {
  return platform::PaletteRgb(16, number);
}

}  // namespace

void WriteScreenPng(const platform::ScreenState& screenState, const std::filesystem::path& file) {
  platform::AtomicFile out(file, platform::ExistingName::Follow);
  WritePng(
      screenState.width, screenState.height, screenState.pixels.data(),
      [&screenState](std::uint8_t number) { return platform::PaletteRgb(screenState, number); },
      out, file);
  CommitOutput(out, file);
}

void WritePicturePng(const Picture& picture, const std::filesystem::path& file) {
  platform::AtomicFile out(file, platform::ExistingName::Follow);
  EncodePicturePng(picture, out, file);
  CommitOutput(out, file);
}

void EncodePicturePng(const Picture& picture, platform::AtomicFile& out,
                      const std::filesystem::path& file) {
  WritePng(picture.width, picture.height, picture.pixels.data(), StandardRgb, out, file);
}

}  // namespace frontends
