// Run by the build: writes the manual page of ondrevi2 from its template, with the key lists
// made from the tables that ondrevi2 --help shows.
//   ondrevi2-manual TEMPLATE PAGE
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/manual_page_files.h"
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

std::string FillKeyLists(std::string_view page) {
  std::string filled;
  int replaced = 0;
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t end = page.find('\n', at);
    const std::string_view line = page.substr(at, end == page.npos ? page.npos : end - at);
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
    throw std::runtime_error("needs the lines \"" + std::string(kProgramKeysLine) + "\" and \"" +
                             std::string(kWindowKeysLine) + "\"");
  }
  return filled;
}

}  // namespace

int main(int argc, char** argv) {
  return app::WriteManualPage(argc, argv, "ondrevi2-manual", FillKeyLists);
}
