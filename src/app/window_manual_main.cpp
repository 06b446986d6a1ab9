// Run by the build: writes the manual page of ondrevi2 from its template, with the key lists
// made from the tables that ondrevi2 --help shows.
//   ondrevi2-manual TEMPLATE PAGE
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "app/window_usage.h"
#include "frontends/headless/option_texts.h"

namespace {

// The template's lines that the lists replace.
constexpr std::string_view kProgramKeysLine = ".\\\" {program keys}";
constexpr std::string_view kWindowKeysLine = ".\\\" {window keys}";

std::string ManualKeyList(std::span<const app::KeyRow> rows) {
  std::string list;
  for (const app::KeyRow& row : rows) {
    list += ".TP\n.B " + frontends::RoffEscaped(row.keys) + '\n' +
            frontends::RoffEscaped(row.effect) + '\n';
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ondrevi2-manual TEMPLATE PAGE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) {
    std::cerr << "ondrevi2-manual: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::string filled;
  int replaced = 0;
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t end = page.find('\n', at);
    const std::string_view line = std::string_view(page).substr(at, end - at);
    if (line == kProgramKeysLine) {
      filled += ManualKeyList(app::ProgramKeyRows());
      ++replaced;
    } else if (line == kWindowKeysLine) {
      filled += ManualKeyList(app::WindowKeyRows());
      ++replaced;
    } else {
      (filled += line) += '\n';
    }
    if (end == page.npos) break;
    at = end + 1;
  }
  if (replaced != 2) {
    std::cerr << "ondrevi2-manual: " << argv[1] << ": needs the lines \"" << kProgramKeysLine
              << "\" and \"" << kWindowKeysLine << "\"\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << filled;
  out.close();
  if (!out) {
    std::cerr << "ondrevi2-manual: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
