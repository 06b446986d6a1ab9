// user-dirs.dirs is a shell fragment that xdg-user-dirs-update writes and xdg-user-dir sources;
// it is read here as GLib reads it: lines XDG_PICTURES_DIR="$HOME/..." or "/...", the last one
// holding, with \" \\ \$ and \` as the shell would take them.
#include "frontends/sdl/captures_folder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace frontends {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

// The folder of XDG_PICTURES_DIR in `file`, if a line there names one.
std::optional<fs::path> PicturesDirIn(const fs::path& file, const fs::path& home) {
  std::ifstream in(file);
  std::optional<fs::path> pictures;
  std::string line;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.starts_with(kKey)) continue;
    rest.remove_prefix(kKey.size());
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < rest.size() && !closed; ++i) {
      if (rest[i] == '"') {
        closed = true;
      } else if (rest[i] == '\\' && i + 1 < rest.size()) {
        value += rest[++i];
      } else {
        value += rest[i];
      }
    }
    if (!closed) continue;
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      pictures = home / fs::path(value.substr(5)).relative_path();
    } else if (value.starts_with('/')) {
      pictures = fs::path(value);
    }
  }
  return pictures;
}

}  // namespace

fs::path WindowCapturesFolder() {
  std::error_code error;
  const fs::path current = fs::current_path(error);
  const fs::path beside = current / "captures";
  const std::optional<fs::path> home = Variable("HOME");
  std::optional<fs::path> config = Variable("XDG_CONFIG_HOME");
  if (!config && home) config = *home / ".config";
  if (error || !config || !home || !fs::equivalent(current, *config / "ondrevi2", error)) {
    return beside;
  }
  const fs::path pictures =
      PicturesDirIn(*config / "user-dirs.dirs", *home).value_or(*home / "Pictures");
  return pictures / "Ondrevi2";
}

}  // namespace frontends
