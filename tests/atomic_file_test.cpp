#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::MakeScratchFolder("atomic_file_"); }
  void TearDown() override { fs::remove_all(folder_); }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& file) { return testing_support::FileBytes(file); }
  std::vector<std::string> Entries() { return testing_support::FolderEntries(folder_); }

  fs::path folder_;
};

const ExistingName kBothModes[] = {ExistingName::Replace, ExistingName::Follow};

TEST_F(AtomicFileTest, TheNameHoldsTheEarlierFileUntilTheCommit) {
  for (const ExistingName mode : kBothModes) {
    Put("out.txt", "earlier");
    AtomicFile out(folder_ / "out.txt", mode);
    out.Write("new ");
    out.Write(std::string(40000, 'x'));  // past the buffer: written at once
    out.Write("end");
    EXPECT_EQ(Read(folder_ / "out.txt"), "earlier");
    const std::vector<std::string> during = Entries();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].size(), std::string(".out.txt.XXXXXX").size());
    EXPECT_EQ(during[0].rfind(".out.txt.", 0), 0u) << during[0];
    EXPECT_EQ(out.Commit(), 0);
    EXPECT_EQ(Read(folder_ / "out.txt"), "new " + std::string(40000, 'x') + "end");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
  }
}

TEST_F(AtomicFileTest, DiscardedOrDroppedWritesLeaveTheEarlierFileAndNothingElse) {
  Put("out.txt", "earlier");
  {
    AtomicFile out(folder_ / "out.txt", ExistingName::Follow);
    out.Write("lost");
    out.Discard();
    EXPECT_EQ(out.Commit(), 0) << "nothing left to put in place";
  }
  { AtomicFile(folder_ / "out.txt", ExistingName::Replace).Write("lost too"); }
  EXPECT_EQ(Read(folder_ / "out.txt"), "earlier");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicFileTest, AWriteThatCannotStartSaysWhy) {
  fs::create_directory(folder_ / "folder");
  Put("plain", "1");
  const struct {
    fs::path target;
    int error;
  } cases[] = {
      {folder_ / "absent" / "out.txt", ENOENT},
      {folder_ / "plain" / "out.txt", ENOTDIR},
      {folder_ / "folder", EISDIR},
  };
  for (const auto& c : cases) {
    for (const ExistingName mode : kBothModes) {
      AtomicFile out(c.target, mode);
      EXPECT_EQ(out.error(), c.error) << c.target;
      out.Write("ignored");
      EXPECT_EQ(out.Commit(), c.error) << c.target;
    }
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheEarlierFileAndItsReason) {
  Put("out.txt", "earlier");
  AtomicFile out(folder_ / "out.txt", ExistingName::Follow);
  // The file may not grow past 100 bytes for a moment: a long write fails part way.
  testing_support::WithFileSizeLimit(100, [&out] { out.Write(std::string(20000, 'x')); });
  EXPECT_EQ(out.error(), EFBIG);
  out.Write("more");  // bytes after a failure would leave a hole: ignored
  EXPECT_EQ(out.Commit(), EFBIG);
  EXPECT_EQ(Read(folder_ / "out.txt"), "earlier");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(WriteFailureMessage("shot.png", EFBIG), "cannot write shot.png: File too large");
}

// A path the user gives may name a stream or a link; a name the program owns is replaced.
TEST_F(AtomicFileTest, StreamsAreWrittenInPlaceWhereTheUserNamesThem) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    AtomicFile out(fifo, ExistingName::Follow);
    out.Write("through the pipe");
    EXPECT_EQ(out.Commit(), 0);
  }
  char bytes[64] = {};
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 16);
  EXPECT_EQ(std::string(bytes), "through the pipe");
  ::close(reader);
  EXPECT_EQ(Entries(), std::vector<std::string>{"fifo"});

  AtomicFile full("/dev/full", ExistingName::Follow);
  full.Write("x");
  EXPECT_EQ(full.Commit(), ENOSPC);
  AtomicFile null("/dev/null", ExistingName::Follow);
  null.Write("x");
  EXPECT_EQ(null.Commit(), 0);

  // The program's own file: a FIFO or a link in its place is replaced by the file.
  fs::create_symlink("/dev/null", folder_ / "link");
  for (const char* name : {"fifo", "link"}) {
    AtomicFile own(folder_ / name, ExistingName::Replace);
    own.Write("file");
    EXPECT_EQ(own.Commit(), 0) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / name))) << name;
    EXPECT_EQ(Read(folder_ / name), "file") << name;
  }
}

TEST_F(AtomicFileTest, ALinkTheUserNamesIsFollowedAndThePermissionsKept) {
  fs::create_directory(folder_ / "shots");
  Put("shots/1.png", "earlier");
  ASSERT_EQ(::chmod((folder_ / "shots/1.png").c_str(), 0600), 0);
  fs::create_symlink("shots/1.png", folder_ / "latest.png");
  AtomicFile out(folder_ / "latest.png", ExistingName::Follow);
  out.Write("new");
  EXPECT_EQ(out.Commit(), 0);
  EXPECT_TRUE(fs::is_symlink(folder_ / "latest.png"));
  EXPECT_EQ(Read(folder_ / "shots/1.png"), "new");
  EXPECT_EQ(fs::status(folder_ / "shots/1.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"latest.png", "shots"}));
}

// A writer killed before its rename leaves its temporary; the next write of the same target
// removes it, but not a temporary whose writer is still at work (it holds its lock), nor
// anything that is not a temporary of this target.
TEST_F(AtomicFileTest, TemporariesOfKilledWritersAreRemovedByTheNextWrite) {
  const std::vector<std::string> kept = {".out.txt.Live01",  ".out.txt.bak",    ".out.txt.AbC12",
                                         ".out.txt.AbC1234", ".out.txt.AbC-12", ".other.AbC123"};
  for (const std::string& name : kept) Put(name, "keep");
  Put(".out.txt.AbC123", "stale");
  Put(".out.txt.zz9ZZ0", "stale");
  const int live = ::open((folder_ / ".out.txt.Live01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  AtomicFile out(folder_ / "out.txt", ExistingName::Replace);
  out.Write("new");
  EXPECT_EQ(out.Commit(), 0);
  ::close(live);

  std::vector<std::string> expected = kept;
  expected.push_back("out.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  for (const std::string& name : kept) EXPECT_EQ(Read(folder_ / name), "keep") << name;
}

// The captures of a window take the next free number: a name already there is never replaced,
// and the write waits for another name.
TEST_F(AtomicFileTest, CommitNewNeverReplacesAndKeepsTheWriteForAnotherName) {
  const mode_t previous = ::umask(022);
  Put("capture-1.png", "older");
  AtomicFile out(folder_ / "capture-1.png", ExistingName::Replace);
  out.Write("new");
  EXPECT_EQ(out.CommitNew(folder_ / "capture-1.png"), EEXIST);
  EXPECT_EQ(Read(folder_ / "capture-1.png"), "older");
  EXPECT_EQ(out.CommitNew(folder_ / "capture-2.png"), 0);
  ::umask(previous);
  EXPECT_EQ(Read(folder_ / "capture-2.png"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"capture-1.png", "capture-2.png"}));
  struct stat status {};
  ASSERT_EQ(::stat((folder_ / "capture-2.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

}  // namespace
}  // namespace platform
