// Where the window's screenshots and recordings go.
#pragma once

#include <filesystem>

namespace frontends {

// The folder `captures` beside video.dat (in the current folder), but where the program runs in
// the folder of its own that its desktop entry starts it in, ${XDG_CONFIG_HOME:-~/.config}/
// ondrevi2, which a user does not look into: the folder Ondrevi2 in the user's pictures folder,
// the one xdg-user-dir names (XDG_PICTURES_DIR in ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs),
// or else ~/Pictures.
std::filesystem::path WindowCapturesFolder();

}  // namespace frontends
