#include "frontends/captures/numbered_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace frontends {
namespace {

using NumberedFileTest = testing_support::ScratchFolderTest;

// Another writer (a second window) may take the number between the start and the commit: the
// file then goes to the next free number, and the other one stays as it was.
TEST_F(NumberedFileTest, ANumberTakenMeanwhileMovesTheFileOnAndKeepsTheOther) {
  std::ofstream(folder_ / "shot-0002.png") << "older";
  NumberedFile file(folder_, "shot", ".png");
  ASSERT_EQ(file.Name(), folder_ / "shot-0003.png");
  file.Out().Write("mine");
  std::ofstream(folder_ / "shot-0003.png") << "theirs";
  std::ofstream(folder_ / "shot-0004.png") << "theirs too";

  EXPECT_EQ(file.Commit(), folder_ / "shot-0005.png");
  EXPECT_EQ(testing_support::FileBytes(folder_ / "shot-0003.png"), "theirs");
  EXPECT_EQ(testing_support::FileBytes(folder_ / "shot-0004.png"), "theirs too");
  EXPECT_EQ(testing_support::FileBytes(folder_ / "shot-0005.png"), "mine");
  EXPECT_EQ(testing_support::FolderEntries(folder_),
            (std::vector<std::string>{"shot-0002.png", "shot-0003.png", "shot-0004.png",
                                      "shot-0005.png"}));
}

}  // namespace
}  // namespace frontends
