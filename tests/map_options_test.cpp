// ondrevi2-map's option table and what is made from it: the manual page as `man` shows it and
// the options documented in docs/map.md.
#include "map/map_options.h"

#include <gtest/gtest.h>

#include "support/option_docs.h"
#include "support/scratch_folder.h"

namespace {

class MapManual : public testing_support::ScratchFolderTest {};

TEST_F(MapManual, ManShowsEveryOptionOfTheTableWithItsHelp) {
  EXPECT_EQ(testing_support::ManualLacks(ONDREVI2_MAP_MANUAL, folder_ / "man.txt", "ondrevi2-map",
                                         map::MapOptionTexts()),
            "");
}

TEST(MapDocs, DocumentsExactlyTheOptionsOfTheTable) {
  EXPECT_EQ(testing_support::DocumentedOptions(ONDREVI2_DOCS "/map.md"),
            testing_support::OptionNames(map::MapOptionTexts()));
}

}  // namespace
