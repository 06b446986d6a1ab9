// libpng reports errors by longjmp, so everything it touches lives in plain C storage set up
// before the setjmp; C++ objects stay in the caller. Its bytes go through AtomicFile, whose
// first failure ends the encoding silently: the caller names the system's reason, once.
#include "frontends/captures/screen_png.h"

#include <png.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/palette.h"

namespace frontends {
namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<platform::AtomicFile*>(png_get_io_ptr(png));
  out->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  if (out->error() != 0) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Instead of libpng's own report on standard error.
[[noreturn]] void StopEncoding(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Writes the rows; false when libpng fails.
bool EncodeRows(platform::AtomicFile* out, int width, int height, png_bytep* rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopEncoding, IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes width x height pixels, each the colour `rgb` gives palette number `pixels[i]`, into
// `out`; `file` names it in messages.
void WritePng(int width, int height, const std::uint8_t* pixels, auto rgb,
              platform::AtomicFile& out, const std::filesystem::path& file) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<png_byte> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t colour = rgb(pixels[i]);
    bytes[3 * i] = static_cast<png_byte>(colour >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(colour >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(colour);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = bytes.data() + y * static_cast<std::size_t>(width) * 3;
  }
  const bool encoded = EncodeRows(&out, width, height, rows.data());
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
