// The window's icon, the 64 x 64 size of the one the desktop shows (packaging/icons).
#pragma once

struct SDL_Window;

namespace frontends {

inline constexpr int kWindowIconSize = 64;

// Row by row, 4 bytes a pixel: red, green, blue, alpha. Made at build time from the PNG.
extern const unsigned char kWindowIconRgba[kWindowIconSize * kWindowIconSize * 4];

void SetWindowIcon(SDL_Window* window);

}  // namespace frontends
