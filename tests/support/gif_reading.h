// Reading GIF animations back with giflib and playing them onto a canvas, for tests.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct GifAnimation {
  int width = 0;
  int height = 0;
  bool loops = false;  // the application extension that makes players repeat it for ever
  struct Frame {
    std::vector<std::uint32_t> rgb;  // the whole canvas after the frame, 0xRRGGBB a pixel
    int delay = 0;                   // hundredths
  };
  std::vector<Frame> frames;
  std::vector<std::uint32_t> colourTable;

  int TotalDelay() const {
    int total = 0;
    for (const Frame& frame : frames) total += frame.delay;
    return total;
  }
};

// The animation in `file` as a player shows it, each frame drawn over the ones before as
// their disposal says (these files leave each image in place); an empty one and a test failure
// when it cannot be read.
inline GifAnimation ReadGif(const std::filesystem::path& file) {
  GifAnimation animation;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) {
    ADD_FAILURE() << "cannot open " << file << ": " << GifErrorString(error);
    return animation;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot decode " << file << ": " << GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return animation;
  }
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      animation.colourTable.push_back((std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) |
                                      c.Blue);
    }
  }
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                    animation.colourTable.empty() ? 0 : animation.colourTable[0]);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        animation.loops = true;
      }
    }
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    EXPECT_TRUE(control.DisposalMode == DISPOSE_DO_NOT ||
                control.DisposalMode == DISPOSAL_UNSPECIFIED)
        << "image " << i << " of " << file;
    const GifImageDesc& desc = image.ImageDesc;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        const int index = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
        if (index == control.TransparentColor) continue;
        const GifColorType& c = map->Colors[index];
        canvas[static_cast<std::size_t>(desc.Top + y) * gif->SWidth + desc.Left + x] =
            (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
      }
    }
    animation.frames.push_back({canvas, control.DelayTime});
  }
  DGifCloseFile(gif, &error);
  return animation;
}

}  // namespace testing_support
