// The GIF encoder writes the very bytes giflib writes for the same calls, so recordings stay
// the files they were and every edition writes the same ones.
#include "frontends/captures/gif_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Pixels are colour indexes, one byte each, row by row from the top, so there must be width *
// height of them. The delay is in hundredths of a second, as GIF stores it.
struct Image {
  int left, top, width, height, delay;
  std::vector<std::uint8_t> pixels;
};

// The write callback for giflib. UserData is the string passed to EGifOpen, and returning the full
// length tells giflib that the write succeeded.
int Collect(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

// The file giflib makes of `images` on a width x height screen, called as recordings did.
std::string GiflibFile(int width, int height, const std::vector<std::uint32_t>& rgb,
                       const std::vector<Image>& images) {
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, Collect, &error);
  // Entries beyond those in rgb stay black. The size is 32 because giflib wants a power of two and
  // index 16 must fit.
  std::array<GifColorType, 32> colours{};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    colours[i] = {static_cast<GifByteType>(rgb[i] >> 16), static_cast<GifByteType>(rgb[i] >> 8),
                  static_cast<GifByteType>(rgb[i])};
  }
  ColorMapObject* map = GifMakeMapObject(32, colours.data());
  // Must come before the screen descriptor, since the version is written to the file together with
  // it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  // giflib keeps its own copy of the map, so this one can be freed at once.
  GifFreeMapObject(map);
  static constexpr GifByteType kLoopingName[] = "NETSCAPE2.0";
  static constexpr GifByteType kLoopForever[] = {1, 0, 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  // Writes 11 bytes, leaving out the terminating zero of the array.
  EGifPutExtensionBlock(gif, 11, kLoopingName);
  EGifPutExtensionBlock(gif, 3, kLoopForever);
  EGifPutExtensionTrailer(gif);
  for (const Image& image : images) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = image.delay;
    // Index 16 is see-through: together with DISPOSE_DO_NOT, such pixels keep showing what earlier
    // images left there.
    control.TransparentColor = 16;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, false, nullptr);
    std::vector<std::uint8_t> line;
    for (int y = 0; y < image.height; ++y) {
      // Copies the row because EGifPutLine wants a pointer it may write through, and the images
      // are const.
      line.assign(image.pixels.begin() + y * image.width,
                  image.pixels.begin() + (y + 1) * image.width);
      EGifPutLine(gif, line.data(), image.width);
    }
  }
  EGifCloseFile(gif, &error);
  return bytes;
}

// Collects the output after each step, so the test also shows that the pieces from Take join up to
// the whole file.
std::string OurFile(int width, int height, const std::vector<std::uint32_t>& rgb,
                    const std::vector<Image>& images) {
  frontends::GifEncoder gif(width, height, rgb);
  std::string bytes = gif.Take();
  for (const Image& image : images) {
    gif.Image(image.left, image.top, image.width, image.height, image.pixels.data(), image.delay,
              16);
    bytes += gif.Take();
  }
  gif.End();
  return bytes + gif.Take();
}

// Pixels from few colours in long runs (as a screen), from all 17 at random (the code table
// fills and starts again many times), and a single pixel.
TEST(GifEncoder, WritesTheBytesGiflibWrites) {
  // The fixed seed and the plain remainder below give the same pixels with any standard library;
  // the standard's distributions would not promise that.
  std::mt19937 random(7);
  // Draws a colour and a run of 1 to run pixels until count is reached, cutting the last run
  // short. With run = 1 each pixel is drawn by itself.
  const auto pixels = [&](int count, int colours, int run) {
    std::vector<std::uint8_t> out;
    while (static_cast<int>(out.size()) < count) {
      const auto colour = static_cast<std::uint8_t>(random() % colours);
      const int length = 1 + static_cast<int>(random() % run);
      for (int i = 0; i < length && static_cast<int>(out.size()) < count; ++i)
        out.push_back(colour);
    }
    return out;
  };
  const std::vector<std::uint32_t> rgb = {0x000000, 0x0000AA, 0x00AA00, 0xAA5500, 0xFFFFFF};
  // The single pixel uses the transparent index and the largest 16 bit delay.
  const std::vector<Image> images = {
      {0, 0, 640, 480, 2, pixels(640 * 480, 3, 400)},
      {10, 20, 300, 200, 3, pixels(300 * 200, 17, 1)},
      {0, 0, 1, 1, 65535, {16}},
      {5, 7, 1280, 960, 0, pixels(1280 * 960, 17, 30)},
  };
  EXPECT_EQ(OurFile(1280, 960, rgb, images), GiflibFile(1280, 960, rgb, images));
  // Each image is also tried alone, so a mismatch seen only in the joined file points to state
  // carried from one image to the next.
  for (const Image& image : images) {
    EXPECT_EQ(OurFile(1280, 960, rgb, {image}), GiflibFile(1280, 960, rgb, {image}));
  }
}

}  // namespace
