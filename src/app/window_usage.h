// What ondrevi2 --help and the manual page of ondrevi2 say about the keys, from one table each:
// the program's keys, and the window's own, which the program never sees. A key is added as one
// row of window_usage.cpp.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

struct KeyRow {
  std::string_view keys;    // "Ctrl+F5", "+ / -"
  std::string_view effect;  // one line
};

// The program's command keys, in the order its help page gives them.
std::span<const KeyRow> ProgramKeyRows();
// The window's keys.
std::span<const KeyRow> WindowKeyRows();

// The text of ondrevi2 --help.
const std::string& WindowUsage();

}  // namespace app
