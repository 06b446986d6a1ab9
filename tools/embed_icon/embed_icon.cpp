// Turns one PNG size of the icon into RGBA bytes in a C++ source, so that the window can set
// its icon without an image library.
//
//   embed_icon ICON.png SIZE OUTPUT.cpp
//
// Exits non-zero unless ICON.png is SIZE x SIZE pixels.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: embed_icon ICON.png SIZE OUTPUT.cpp\n");
    return 2;
  }
  const unsigned size = static_cast<unsigned>(std::atoi(argv[2]));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
    std::fprintf(stderr, "embed_icon: %s: %s\n", argv[1], image.message);
    return 1;
  }
  if (image.width != size || image.height != size) {
    std::fprintf(stderr, "embed_icon: %s is %ux%u, not %ux%u\n", argv[1], image.width, image.height,
                 size, size);
    png_image_free(&image);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "embed_icon: %s: %s\n", argv[1], image.message);
    return 1;
  }

  std::ofstream out(argv[3]);
  out << "// Made by tools/embed_icon from " << argv[1] << ".\n"
      << "#include \"frontends/sdl/window_icon.h\"\n\n"
      << "namespace frontends {\n\n"
      << "const unsigned char kWindowIconRgba[kWindowIconSize * kWindowIconSize * 4] = {";
  for (std::size_t i = 0; i < rgba.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(rgba[i]) << ',';
  }
  out << "\n};\n\n}  // namespace frontends\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "embed_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
