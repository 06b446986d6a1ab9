/*
 * Checks in a real scratch folder that output gets its final name only through a commit. Each test
 * builds an OutputFile for a destination; most then write through the descriptor it hands out, and
 * commit it or let it go out of scope. They judge by the folder itself: file contents, permission
 * bits and the number of entries, which shows a leftover temporary file that a look at the
 * destination would miss.
 */
#include "platform/backends/common/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backends/common/output_error.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public testing_support::ScratchFolderTest {
 protected:
  static void Write(OutputFile& file, const std::string& text) {
    // The taken descriptor is closed here, before the caller commits. A failed ASSERT_EQ returns
    // from this helper only, so the calling test goes on.
    const int descriptor = file.TakeDescriptor();
    ASSERT_EQ(write(descriptor, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(close(descriptor), 0);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder_), {}));
  }
};

TEST_F(OutputFileTest, AppearsOnlyWhenCommittedWithTheUsualPermissions) {
  // Under mask 022 a file requested as 0666 gets 0644, the mode checked below, whatever mask the
  // runner had. The mask is process-wide, hence the restore.
  const mode_t previous = umask(022);
  const fs::path destination = folder_ / "out.gif";
  {
    OutputFile file(destination);
    Write(file, "complete");
    EXPECT_FALSE(fs::exists(destination));
    file.Commit();
  }
  umask(previous);
  EXPECT_EQ(Read(destination), "complete");
  EXPECT_EQ(Entries(), 1) << "the temporary file is gone";
  struct stat status {};
  ASSERT_EQ(stat(destination.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);

  // Committing again replaces the older file.
  OutputFile again(destination);
  Write(again, "newer");
  again.Commit();
  EXPECT_EQ(Read(destination), "newer");
}

TEST_F(OutputFileTest, LeftUncommittedLeavesNothing) {
  {
    OutputFile file(folder_ / "out.gif");
    Write(file, "half done");
  }
  { OutputFile file(folder_ / "untouched.gif"); }
  EXPECT_EQ(Entries(), 0);
}

TEST_F(OutputFileTest, CommitIfNewNeverReplaces) {
  const fs::path taken = folder_ / "capture-1.png";
  std::ofstream(taken) << "older";
  OutputFile file(taken);
  Write(file, "new");
  // A refusal is a return value, not an exception, and file keeps its written data while it is in
  // scope.
  EXPECT_FALSE(file.CommitIfNew(taken));
  EXPECT_EQ(Read(taken), "older");
  EXPECT_EQ(Entries(), 2) << "the written file waits for another name";

  OutputFile fresh(folder_ / "capture-2.png");
  Write(fresh, "new");
  EXPECT_TRUE(fresh.CommitIfNew(folder_ / "capture-2.png"));
  EXPECT_EQ(Read(folder_ / "capture-2.png"), "new");
}

TEST_F(OutputFileTest, UnusableDestinationIsAnOutputErrorNamingIt) {
  std::ofstream(folder_ / "plain") << "a file, not a folder";
  struct Case {
    fs::path destination;
    const char* cause;
  };
  const Case cases[] = {
      {folder_ / "missing" / "out.gif", "No such file or directory"},
      {folder_ / "plain" / "out.gif", "Not a directory"},
      {folder_, "Is a directory"},
  };
  for (const Case& c : cases) {
    try {
      OutputFile file(c.destination);
      ADD_FAILURE() << c.destination << ": no error";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()),
                "cannot write " + c.destination.string() + ": " + c.cause);
    }
  }
  // Only "plain" remains, so none of the three failed constructors left a temporary file.
  EXPECT_EQ(Entries(), 1);
}

}  // namespace
}  // namespace platform
