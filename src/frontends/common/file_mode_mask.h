// The file mode mask of a WebAssembly build. Emscripten's C library starts with a mask of 0777
// instead of asking the host, so every file the program creates (video.dat) would get mode 000:
// unreadable at the next visit in the browser, and on the disk under Node.
#pragma once

namespace frontends {

// Sets the mask the host uses: the Node process's own, or the usual 022 in a browser. Does
// nothing in a native build, whose C library has the system's mask already.
void AdoptHostFileModeMask();

}  // namespace frontends
