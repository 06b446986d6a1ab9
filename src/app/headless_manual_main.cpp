// Run by the build: writes the manual page of ondrevi2-headless from its template, with the
// synopsis and the option list made from the program's own option table.
//   ondrevi2-headless-manual TEMPLATE PAGE
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "frontends/headless/headless_options.h"
#include "frontends/headless/option_texts.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ondrevi2-headless-manual TEMPLATE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) {
    std::cerr << "ondrevi2-headless-manual: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::string filled;
  try {
    filled = frontends::FillManualPage(page, "ondrevi2-headless", frontends::HeadlessOptionRows());
  } catch (const frontends::ManualTemplateError& error) {
    std::cerr << "ondrevi2-headless-manual: " << argv[1] << ": " << error.what() << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << filled;
  out.close();
  if (!out) {
    std::cerr << "ondrevi2-headless-manual: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
