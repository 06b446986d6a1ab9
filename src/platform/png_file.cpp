// libpng reports errors by longjmp, so everything it touches lives in plain C storage set up
// before the setjmp; C++ objects stay in the caller. Its bytes go through AtomicFile, whose
// first failure ends the encoding silently: the caller names the system's reason, once.
#include "platform/png_file.h"

#include <png.h>

#include <cstddef>
#include <string_view>

namespace platform {
namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<AtomicFile*>(png_get_io_ptr(png));
  out->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  if (out->error() != 0) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Instead of libpng's own report on standard error.
[[noreturn]] void StopEncoding(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

bool EncodeRgbPng(AtomicFile& out, int width, int height, const std::uint8_t* rgb) {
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
  png_set_write_fn(png, &out, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * rowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace platform
