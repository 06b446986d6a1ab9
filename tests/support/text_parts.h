// Taking apart the texts the program writes (traces, screen texts), for tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The parts of `text` between separators; a separator at the end ends the last part.
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

}  // namespace testing_support
