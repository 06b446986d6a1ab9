// GIF89a files written byte by byte, with the LZW compression and block layout giflib 5
// gives, so that a recording is the same file in every edition (WebAssembly has no giflib).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontends {

class GifEncoder {
 public:
  // The file's bytes so far are `out`'s; the caller takes them whenever it likes (Take).
  // A screen of width x height with a global colour table of 32 entries (`rgb`, 0xRRGGBB each,
  // the rest black), colour resolution 8, and the extension that makes players loop for ever.
  GifEncoder(int width, int height, const std::vector<std::uint32_t>& rgb);

  // One image of `pixels` (colour numbers below 32, row by row) over the rectangle at
  // (left, top), left in place afterwards, shown for `delay` hundredths, colour `transparent`
  // not drawn.
  void Image(int left, int top, int width, int height, const std::uint8_t* pixels, int delay,
             int transparent);
  // The end of the file.
  void End();

  // The bytes written since the last call.
  std::string Take();

 private:
  void Word(int value);
  void Lzw(const std::uint8_t* pixels, std::size_t count);

  std::string out_;
  // The LZW string table: code of (prefix code, pixel), valid where its stamp is the current.
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
};

}  // namespace frontends
