// The compression follows giflib's encoder step for step: a clear code first; each pixel
// extends the current string while the table has it; a new string is entered after its prefix
// is written, and when the next code would be 4095 a clear code is written instead and the
// table starts again; the code size grows once a written code finds the next free code beyond
// it. Codes are packed from the low bit, into sub-blocks of 255 bytes.
#include "frontends/captures/gif_encoder.h"

#include <utility>

namespace frontends {
namespace {

constexpr int kColourBits = 5;  // 32 colours
constexpr int kClearCode = 1 << kColourBits;
constexpr int kEndCode = kClearCode + 1;
constexpr int kLargestCode = 4095;

// Codes packed into bytes, the bytes into sub-blocks.
class CodeStream {
 public:
  explicit CodeStream(std::string& out) : out_(out) {}

  void Put(int code, int bits) {
    shifted_ |= static_cast<std::uint32_t>(code) << shift_;
    shift_ += bits;
    while (shift_ >= 8) {
      Byte(static_cast<std::uint8_t>(shifted_ & 0xFF));
      shifted_ >>= 8;
      shift_ -= 8;
    }
  }

  // The bits left, the last sub-block and the empty one that ends the data.
  void Flush() {
    while (shift_ > 0) {
      Byte(static_cast<std::uint8_t>(shifted_ & 0xFF));
      shifted_ >>= 8;
      shift_ = shift_ > 8 ? shift_ - 8 : 0;
    }
    if (length_ > 0) WriteBlock();
    out_ += '\0';
  }

 private:
  void Byte(std::uint8_t byte) {
    if (length_ == 255) WriteBlock();
    block_[length_++] = byte;
  }
  void WriteBlock() {
    out_ += static_cast<char>(length_);
    out_.append(reinterpret_cast<const char*>(block_), static_cast<std::size_t>(length_));
    length_ = 0;
  }

  std::string& out_;
  std::uint32_t shifted_ = 0;
  int shift_ = 0;
  std::uint8_t block_[255] = {};
  int length_ = 0;
};

}  // namespace

GifEncoder::GifEncoder(int width, int height, const std::vector<std::uint32_t>& rgb)
    : codes_((kLargestCode + 1) << kColourBits), stamps_(codes_.size(), 0) {
  out_ = "GIF89a";
  Word(width);
  Word(height);
  // A global table of 2^5 entries, colour resolution 8, not sorted; background 0; no aspect.
  out_ += static_cast<char>(0x80 | (8 - 1) << 4 | (kColourBits - 1));
  out_ += '\0';
  out_ += '\0';
  for (int i = 0; i < (1 << kColourBits); ++i) {
    const std::uint32_t colour =
        i < static_cast<int>(rgb.size()) ? rgb[static_cast<std::size_t>(i)] : 0;
    out_ += static_cast<char>(colour >> 16 & 0xFF);
    out_ += static_cast<char>(colour >> 8 & 0xFF);
    out_ += static_cast<char>(colour & 0xFF);
  }
  // Loop for ever: the application extension players know for it.
  out_ += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  out_ += std::string(3, '\0');
}

void GifEncoder::Image(int left, int top, int width, int height, const std::uint8_t* pixels,
                       int delay, int transparent) {
  // Graphic control: disposal "leave in place", no user input, the transparent colour.
  out_ += "\x21\xF9\x04\x05";
  Word(delay);
  out_ += static_cast<char>(transparent);
  out_ += '\0';
  out_ += ',';
  Word(left);
  Word(top);
  Word(width);
  Word(height);
  out_ += '\0';  // no local table, not interlaced
  out_ += static_cast<char>(kColourBits);
  Lzw(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void GifEncoder::End() {
  out_ += ';';
}

std::string GifEncoder::Take() {
  return std::exchange(out_, std::string());
}

void GifEncoder::Word(int value) {
  out_ += static_cast<char>(value & 0xFF);
  out_ += static_cast<char>(value >> 8 & 0xFF);
}

void GifEncoder::Lzw(const std::uint8_t* pixels, std::size_t count) {
  CodeStream stream(out_);
  int bits = kColourBits + 1;
  int limit = 1 << bits;
  int next = kEndCode + 1;
  ++stamp_;
  // Writes `code`; the code size grows once the next free code no longer fits.
  const auto put = [&](int code) {
    stream.Put(code, bits);
    if (next >= limit && bits < 12) limit = 1 << ++bits;
  };
  put(kClearCode);
  int current = pixels[0] & (kClearCode - 1);
  for (std::size_t i = 1; i < count; ++i) {
    const int pixel = pixels[i] & (kClearCode - 1);
    const std::size_t key =
        static_cast<std::size_t>(current) << kColourBits | static_cast<std::size_t>(pixel);
    if (stamps_[key] == stamp_) {
      current = codes_[key];
      continue;
    }
    put(current);
    current = pixel;
    if (next >= kLargestCode) {
      put(kClearCode);
      next = kEndCode + 1;
      bits = kColourBits + 1;
      limit = 1 << bits;
      ++stamp_;
    } else {
      stamps_[key] = stamp_;
      codes_[key] = static_cast<std::uint16_t>(next++);
    }
  }
  put(current);
  put(kEndCode);
  stream.Flush();
}

}  // namespace frontends
