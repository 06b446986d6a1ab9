// --help, -h and --version, which both programs take: they print and exit before anything
// runs, whatever else the command line holds.
#pragma once

#include <optional>
#include <string_view>

namespace app {

// The version of the programs, as the project states it ("1.0.0").
std::string_view Version();

// When an argument is --help or -h, prints `usage`; else when one is --version, prints
// "`program` VERSION". Returns the exit status (0) when it printed, nullopt when neither was
// asked for.
std::optional<int> PrintInfoAsked(int argc, char** argv, std::string_view program,
                                  std::string_view usage);

}  // namespace app
