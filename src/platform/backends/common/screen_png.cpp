// libpng reports errors by longjmp, so everything it touches lives in plain C storage set up
// before the setjmp; C++ objects stay in the caller.
#include "platform/backends/common/screen_png.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace platform {
namespace {

// Writes the rows; false when libpng fails.
bool EncodeRows(std::FILE* out, int width, int height, png_bytep* rows) {
  // With no handlers given, libpng's own error handler jumps to the setjmp below; failures before
  // that point show as null and are cleaned up by hand.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when first called and nonzero when a later libpng call fails, which lands here
  // again. Neither pointer is changed after this point, so both still hold their values and can be
  // destroyed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::FILE* OpenForWriting(const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) {
    throw OutputError("cannot write " + file.string() + ": " + std::strerror(errno));
  }
  return out;
}

// Writes width x height pixels, each the colour `rgb` gives palette number `pixels[i]`, to
// `out`, which it closes; `name` names it in messages.
void WritePng(int width, int height, const std::uint8_t* pixels, auto rgb, std::FILE* out,
              const std::string& name) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<png_byte> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t colour = rgb(pixels[i]);
    // The casts keep the low eight bits: 0x123456 is stored as 0x12, 0x34, 0x56, the order
    // PNG_COLOR_TYPE_RGB expects.
    bytes[3 * i] = static_cast<png_byte>(colour >> 16);
    bytes[3 * i + 1] = static_cast<png_byte>(colour >> 8);
    bytes[3 * i + 2] = static_cast<png_byte>(colour);
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // Rows point into `bytes` and own nothing, so `bytes` must not be resized from here on. At a
    // width of 640, row 2 starts at byte 3840.
    rows[y] = bytes.data() + y * static_cast<std::size_t>(width) * 3;
  }

  const bool encoded = EncodeRows(out, width, height, rows.data());
  // Read before fclose, after which the stream may no longer be used and errno may have changed.
  const int writeError = std::ferror(out) != 0 ? errno : 0;
  // Closed even when encoding failed. Closing also writes out what is still buffered, so a full
  // disk may show only here, and its result counts as part of the write.
  const bool closed = std::fclose(out) == 0;
  if (!encoded || writeError != 0 || !closed) {
    const int cause = writeError != 0 ? writeError : errno;
    throw OutputError("cannot write " + name + ": " +
                      (cause != 0 ? std::strerror(cause) : "PNG encoding failed"));
  }
}

// Pictures are coloured by the 16-colour palette, whereas a screen is coloured by its own state.
std::uint32_t StandardRgb(std::uint8_t number) {
  return PaletteRgb(16, number);
}

}  // namespace

void WriteScreenPng(const ScreenState& screenState, const std::filesystem::path& file) {
  WritePng(
      screenState.width, screenState.height, screenState.pixels.data(),
      [&screenState](std::uint8_t number) { return PaletteRgb(screenState, number); },
      OpenForWriting(file), file.string());
}

void WritePicturePng(const Picture& picture, const std::filesystem::path& file) {
  WritePng(picture.width, picture.height, picture.pixels.data(), StandardRgb, OpenForWriting(file),
           file.string());
}

// Takes over `descriptor`: it is closed on every path through here, by the stream once there is
// one.
void WritePicturePng(const Picture& picture, int descriptor, const std::string& name) {
  std::FILE* out = fdopen(descriptor, "wb");
  if (out == nullptr) {
    // Saved first because close may overwrite errno. A failed fdopen leaves the descriptor open,
    // hence the close by hand.
    const int cause = errno;
    close(descriptor);
    throw OutputError("cannot write " + name + ": " + std::strerror(cause));
  }
  WritePng(picture.width, picture.height, picture.pixels.data(), StandardRgb, out, name);
}

}  // namespace platform
