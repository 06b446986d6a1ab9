/*
 * Looks through the whole argument list and answers on standard output, so a help request wins
 * over a version request wherever either stands.
 */
#include "app/info_options.h"

#include <initializer_list>
#include <iostream>

namespace app {
namespace {

bool Given(int argc, char** argv, std::initializer_list<std::string_view> names) {
  // Starts at 1 because argv[0] is the program's own name, not an option.
  for (int i = 1; i < argc; ++i) {
    for (const std::string_view name : names) {
      if (argv[i] == name) return true;
    }
  }
  return false;
}

}  // namespace

std::string_view Version() {
  return ONDREVI2_VERSION;
}

std::optional<int> PrintInfoAsked(int argc, char** argv, std::string_view program,
                                  std::string_view usage) {
  if (Given(argc, argv, {"--help", "-h"})) {
    std::cout << usage;
    return 0;
  }
  if (Given(argc, argv, {"--version"})) {
    std::cout << program << ' ' << Version() << '\n';
    return 0;
  }
  return std::nullopt;
}

}  // namespace app
