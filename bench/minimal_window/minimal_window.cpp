// The obvious SDL program, the yardstick of bench/window_present.sh: a 1280 x 960 window that
// rewrites a 640 x 480 streaming texture, stretches it over the window and presents it 60 times
// a second, with the renderer the window itself takes without a graphics processor.
//   minimal_window SECONDS
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  // Comes before the window and renderer are made because the software renderer draws into the
  // window's surface, and "0" keeps SDL from backing that surface with an accelerated texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window =
      SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, 0);
  // A failed creation passes null down the chain, so the one test of the texture below covers
  // window, renderer and texture.
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, 640, 480)
                             : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 interval = frequency / 60;
  long frames = 0;
  // The due time grows by a fixed interval from the start, not from the present moment, so a late
  // frame is made up by shorter waits afterwards.
  for (Uint64 due = start; SDL_GetPerformanceCounter() - start < seconds * frequency;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
    }
    void* pixels = nullptr;
    int pitch = 0;
    SDL_LockTexture(texture, nullptr, &pixels, &pitch);
    for (int y = 0; y < 480; ++y) {
      // The pitch counts bytes and may exceed 640 x 4, so the row is found by byte arithmetic
      // before the cast.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < 640; ++x)
        row[x] = 0xFF000000u | static_cast<std::uint32_t>(x ^ y ^ frames);
    }
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++frames;
    due += interval;
    const Uint64 now = SDL_GetPerformanceCounter();
    // The test keeps the unsigned difference from wrapping when the frame is late; the wait is cut
    // to whole milliseconds, 16.6 becoming 16.
    if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
  }
  std::printf("frames %ld\n", frames);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
