// SDL's objects owned: each destroyed with its owner, in the reverse order of making.
#pragma once

#include <SDL.h>

#include <memory>

namespace frontends {

template <auto Destroy>
struct SdlDestroyer {
  template <typename Object>
  void operator()(Object* object) const {
    Destroy(object);
  }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlDestroyer<SDL_DestroyWindow>>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlDestroyer<SDL_DestroyRenderer>>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlDestroyer<SDL_DestroyTexture>>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlDestroyer<SDL_FreeSurface>>;

// SDL as a whole, shut down (every subsystem started) when this goes.
struct SdlSession {
  SdlSession() = default;
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace frontends
