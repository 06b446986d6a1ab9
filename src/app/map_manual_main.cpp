// Run by the build: writes the manual page of ondrevi2-map from its template, with the synopsis
// and the option list made from the map's own option table.
//   ondrevi2-map-manual TEMPLATE PAGE
#include "app/manual_page_files.h"
#include "map/map_options.h"
#include "platform/option_texts.h"

int main(int argc, char** argv) {
  return app::WriteManualPage(argc, argv, "ondrevi2-map-manual", [](std::string_view page) {
    return platform::FillManualPage(page, "ondrevi2-map", map::MapOptionTexts());
  });
}
