/*
 * Reads the whole template, has the caller's fill make the page from it, and only then opens the
 * output, so a template that cannot be read or filled leaves an existing page as it was.
 */
#include "app/manual_page_files.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace app {

int WriteManualPage(int argc, char** argv, std::string_view tool,
                    const std::function<std::string(std::string_view page)>& fill) {
  if (argc != 3) {
    std::cerr << "usage: " << tool << " TEMPLATE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) {
    std::cerr << tool << ": cannot read " << argv[1] << '\n';
    return 1;
  }
  std::string filled;
  try {
    filled = fill(page);
  } catch (const std::runtime_error& error) {
    std::cerr << tool << ": " << argv[1] << ": " << error.what() << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << filled;
  // Closing flushes what is still buffered, so a late write error shows in the check below.
  out.close();
  if (!out) {
    std::cerr << tool << ": cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
