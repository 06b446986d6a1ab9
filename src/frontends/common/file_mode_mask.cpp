#include "frontends/common/file_mode_mask.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <sys/stat.h>

// JavaScript, kept as written.
// clang-format off
EM_JS(int, HostFileModeMask, (), {
  return typeof process !== 'undefined' && process.umask ? process.umask() : 0o022;
});
// clang-format on
#endif

namespace frontends {

void AdoptHostFileModeMask() {
#ifdef __EMSCRIPTEN__
  ::umask(static_cast<mode_t>(HostFileModeMask()));
#endif
}

}  // namespace frontends
