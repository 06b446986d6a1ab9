// Run by the build: writes the manual page of ondrevi2-headless from its template, with the
// synopsis and the option list made from the program's own option table.
//   ondrevi2-headless-manual TEMPLATE PAGE
#include "app/manual_page_files.h"
#include "frontends/headless/headless_options.h"
#include "frontends/headless/option_texts.h"

int main(int argc, char** argv) {
  return app::WriteManualPage(argc, argv, "ondrevi2-headless-manual", [](std::string_view page) {
    return frontends::FillManualPage(page, "ondrevi2-headless", frontends::HeadlessOptionRows());
  });
}
