/*
 * Checks reading numbers from and printing to the program's one open text file, through real files
 * in a scratch folder. A reading test writes raw bytes, opens the file and pulls numbers until an
 * error is raised; a writing test prints, closes and compares the bytes on disk. The open file and
 * the file folder are state shared by the platform functions, so the fixture points the folder at
 * a new place before a test and closes and resets both after it. Output reaches its final name at
 * CloseAllFiles, which is why contents are compared after that call.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "expect_raises.h"
#include "platform/text.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = testing_support::MakeScratchFolder("text_file_");
    SetFileDirectory(directory_);
  }

  // A test may end with a file still open, and closing it can raise when the output cannot be put
  // in place. That error is swallowed so that the folder setting is still reset and the scratch
  // folder still removed.
  void TearDown() override {
    try {
      CloseAllFiles();
    } catch (const RuntimeError&) {
    }
    SetFileDirectory({});
    fs::remove_all(directory_);
  }

  void WriteBytes(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the test opens the file.
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }

  std::string ReadBytes(const std::string& name) {
    return testing_support::FileBytes(directory_ / name);
  }

  std::vector<std::string> Entries() { return testing_support::FolderEntries(directory_); }

  // Reads numbers until an error; returns them and the error's number.
  std::vector<float> ReadUntilError(int& code) {
    std::vector<float> numbers;
    code = 0;
    try {
      // The bound keeps a reader that raises no error from looping forever; `code` then stays 0,
      // which matches no expected error number in the tables.
      for (int i = 0; i < 100; ++i) numbers.push_back(ReadNumber());
    } catch (const RuntimeError& error) {
      code = error.code;
    }
    return numbers;
  }

  fs::path directory_;
};

// A blank run around one comma counts as a single separator, so "3 ,2.7" holds two numbers. A line
// end finishes a field by itself, so in "3\r\n,2.7" the comma closes a second, empty field that
// reads as 0. Singles near 16777216 are 2 apart: 16777217 is a tie that goes to the even neighbour
// 16777216, and 16777219 goes to 16777220.
TEST_F(TextFileTest, ReadsNumbersBetweenBlanksCommasAndLineEnds) {
  const struct {
    std::string contents;
    std::vector<float> numbers;
  } cases[] = {
      {" 3             2.7 \r\n", {3.0f, 2.7f}},
      {"3,2.7", {3.0f, 2.7f}},
      {"3 ,2.7", {3.0f, 2.7f}},
      {"3  , 2.7,", {3.0f, 2.7f}},
      {"3\r\n2.7", {3.0f, 2.7f}},
      {"3\n\n\r\n   2.7\n\n", {3.0f, 2.7f}},
      {"3,\r\n2.7\r\n", {3.0f, 2.7f}},
      // Empty fields read as 0.
      {",5", {0.0f, 5.0f}},
      {"3,,2.7", {3.0f, 0.0f, 2.7f}},
      {"3 , ,2.7", {3.0f, 0.0f, 2.7f}},
      {"3\r\n,2.7", {3.0f, 0.0f, 2.7f}},
      // A lone sign or point, and an exponent without digits.
      {"- . -. +. +", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"1E 2e+ 7.", {1.0f, 2.0f, 7.0f}},
      // Signs, points, exponents with E or D.
      {"-2.5 +4 .25 1.5E3 -2.5e-2 1D2 3d-1 0012.50",
       {-2.5f, 4.0f, 0.25f, 1500.0f, -0.025f, 100.0f, 0.3f, 12.5f}},
      // Correct rounding straight to a single.
      {"0.1 16777217 16777219 3.4028235E38 1E-45 1e-46",
       {0.1f, 16777216.0f, 16777220.0f, FLT_MAX, std::numeric_limits<float>::denorm_min(), 0.0f}},
      // Halfway between two singles, then a hair above it far beyond the kept digits.
      {"16777217." + std::string(300, '0') + " 16777217." + std::string(300, '0') + "1",
       {16777216.0f, 16777218.0f}},
      // Leading zeros of the fraction against the exponent.
      {"0." + std::string(100, '0') + "15E101", {1.5f}},
  };
  for (const auto& c : cases) {
    WriteBytes("numbers.txt", c.contents);
    OpenTextFile("numbers.txt", FileMode::Reading);
    int code = 0;
    const std::vector<float> numbers = ReadUntilError(code);
    CloseAllFiles();
    // The message is cut to 60 characters because some contents run to hundreds of digits.
    EXPECT_EQ(numbers, c.numbers) << c.contents.substr(0, 60);
    // Ending past the end of the file, and not with one more 0, shows that a separator after the
    // last number starts no new field.
    EXPECT_EQ(code, kInputPastEndOfFile) << c.contents.substr(0, 60);
  }
}

// `numbersBefore` counts the fields read before the failing one: "3 2.7 junk" yields two numbers,
// then a type mismatch. "3\t4" yields none, because a tab is no separator and spoils the whole
// field. Words such as "nan" and "inf" and hex forms, which strtof would take, are refused as
// well.
TEST_F(TextFileTest, FieldErrors) {
  const struct {
    std::string contents;
    std::size_t numbersBefore;
    int code;
  } cases[] = {
      {"", 0, kInputPastEndOfFile},
      {" \r\n \r\n  ", 0, kInputPastEndOfFile},
      {"abc", 0, kTypeMismatch},
      {"nan", 0, kTypeMismatch},
      {"inf", 0, kTypeMismatch},
      {"-infinity", 0, kTypeMismatch},
      {"0x10", 0, kTypeMismatch},
      {"E5", 0, kTypeMismatch},
      {"1x", 0, kTypeMismatch},
      {"1.2.3", 0, kTypeMismatch},
      {"--3", 0, kTypeMismatch},
      {"1e5e5", 0, kTypeMismatch},
      {"1e+-5", 0, kTypeMismatch},
      {"\t3", 0, kTypeMismatch},
      {"3\t4", 0, kTypeMismatch},
      {std::string("3 \0\x01\xff", 5), 1, kTypeMismatch},
      {"3 2.7 junk", 2, kTypeMismatch},
      // Beyond the single range.
      {"3.4028236E38", 0, kOverflow},
      {"-1e39", 0, kOverflow},
      {"1" + std::string(39, '0'), 0, kOverflow},
      {"1e99999999999999999999999999", 0, kOverflow},
  };
  for (const auto& c : cases) {
    WriteBytes("numbers.txt", c.contents);
    OpenTextFile("numbers.txt", FileMode::Reading);
    int code = 0;
    const std::vector<float> numbers = ReadUntilError(code);
    CloseAllFiles();
    EXPECT_EQ(numbers.size(), c.numbersBefore) << c.contents;
    EXPECT_EQ(code, c.code) << c.contents;
  }
}

// Digit count and exponent must be weighed together: a million zeros after the point followed by
// 25e1000000 is exactly 0.25, and 2 with a million sevens scaled by e-1000000 is 2.777..., or
// 25/9. A reader that keeps just the first digits or caps the exponent early gets these wrong.
TEST_F(TextFileTest, FieldsOfAMillionDigits) {
  const std::string million(1'000'000, '0');
  const struct {
    std::string contents;
    float number;
  } cases[] = {
      {"." + million + "25e1000000", 0.25f},
      {"1" + million + "e-1000000", 1.0f},
      {"2" + std::string(1'000'000, '7') + "e-1000000", 25.0f / 9.0f},
      {"." + million + "1", 0.0f},
  };
  for (const auto& c : cases) {
    // The extra field shows that the long one was consumed to its last digit; leftovers would be
    // read in place of the 5.
    WriteBytes("numbers.txt", c.contents + " 5");
    OpenTextFile("numbers.txt", FileMode::Reading);
    EXPECT_EQ(ReadNumber(), c.number);
    EXPECT_EQ(ReadNumber(), 5.0f);
    CloseAllFiles();
  }
  // Without an exponent to bring it back, the same run of digits is far beyond the single range.
  WriteBytes("numbers.txt", "1" + million);
  OpenTextFile("numbers.txt", FileMode::Reading);
  EXPECT_RAISES(kOverflow, ReadNumber());
}

// The error is the same whether nothing is open or the open file has the other mode: printing to a
// file open for reading and reading from one open for writing both raise kBadFileNameOrNumber.
// Closing with nothing open is no error.
TEST_F(TextFileTest, NoFileOpenForTheOperation) {
  EXPECT_RAISES(kBadFileNameOrNumber, ReadNumber());
  EXPECT_RAISES(kBadFileNameOrNumber, PrintNumber(toFile, 3.0f));
  EXPECT_RAISES(kBadFileNameOrNumber, PrintText(toFile, "x"));
  EXPECT_NO_THROW(CloseAllFiles());

  WriteBytes("numbers.txt", "3");
  OpenTextFile("numbers.txt", FileMode::Reading);
  EXPECT_RAISES(kBadFileNameOrNumber, PrintNumber(toFile, std::int32_t{3}));
  CloseAllFiles();

  OpenTextFile("out.txt", FileMode::Writing);
  EXPECT_RAISES(kBadFileNameOrNumber, ReadNumber());
}

// Names are refused before the file system decides: a separator, "." or "..", an embedded NUL or
// 300 characters give kBadFileName, even for a path that exists. The NUL case passes its length,
// as a plain literal would stop at "a".
TEST_F(TextFileTest, OpenErrors) {
  fs::create_directory(directory_ / "folder.dat");
  WriteBytes("plain", "1");
  const struct {
    std::string name;
    FileMode mode;
    int code;
  } cases[] = {
      {"missing.dat", FileMode::Reading, kFileNotFound},
      {"", FileMode::Reading, kBadFileName},
      {"", FileMode::Writing, kBadFileName},
      {"a/b", FileMode::Reading, kBadFileName},
      {"../video.dat", FileMode::Writing, kBadFileName},
      {"/etc/passwd", FileMode::Reading, kBadFileName},
      {".", FileMode::Reading, kBadFileName},
      {"..", FileMode::Writing, kBadFileName},
      {std::string("a\0b", 3), FileMode::Writing, kBadFileName},
      {std::string(300, 'a'), FileMode::Reading, kBadFileName},
      {"folder.dat", FileMode::Reading, kPathFileAccessError},
      {"folder.dat", FileMode::Writing, kPathFileAccessError},
  };
  for (const auto& c : cases) {
    EXPECT_RAISES(c.code, OpenTextFile(c.name, c.mode)) << c.name;
    // A failed open must leave no half-open file, or the next case would raise kFileAlreadyOpen
    // instead of its own code.
    EXPECT_NO_THROW(CloseAllFiles());
  }
  // Refused opens for writing must not leave temporary files either. Entries lists the scratch
  // folder itself, whatever folder the platform is set to.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.dat", "plain"}));

  // A folder that does not exist, or is a file.
  for (const fs::path& folder : {directory_ / "absent", directory_ / "plain"}) {
    SetFileDirectory(folder);
    EXPECT_RAISES(kPathFileAccessError, OpenTextFile("video.dat", FileMode::Writing)) << folder;
  }
  SetFileDirectory(directory_ / "plain");
  // Reading through a folder that is really a file is an access error, not kFileNotFound as for a
  // missing name in a good folder.
  EXPECT_RAISES(kPathFileAccessError, OpenTextFile("video.dat", FileMode::Reading));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.dat", "plain"}));
}

TEST_F(TextFileTest, OneFileAtATime) {
  WriteBytes("numbers.txt", "3 4");
  OpenTextFile("numbers.txt", FileMode::Reading);
  EXPECT_RAISES(kFileAlreadyOpen, OpenTextFile("numbers.txt", FileMode::Reading));
  EXPECT_RAISES(kFileAlreadyOpen, OpenTextFile("out.txt", FileMode::Writing));
  // The empty name would be kBadFileName with nothing open; the check for an open file comes
  // first.
  EXPECT_RAISES(kFileAlreadyOpen, OpenTextFile("", FileMode::Writing));
  EXPECT_EQ(ReadNumber(), 3.0f);  // the open file is untouched
  CloseAllFiles();
  OpenTextFile("out.txt", FileMode::Writing);
  EXPECT_RAISES(kFileAlreadyOpen, OpenTextFile("numbers.txt", FileMode::Reading));
  PrintText(toFile, "ok");
  CloseAllFiles();
  // No ending was passed to PrintText, so the line end here is the default one.
  EXPECT_EQ(ReadBytes("out.txt"), "ok\r\n");
}

TEST_F(TextFileTest, WritesNumbersInZonesWithCrLf) {
  OpenTextFile("video.dat", FileMode::Writing);
  PrintNumber(toFile, std::int32_t{3}, Then::NextZone);
  PrintNumber(toFile, 2.7f, Then::EndLine);
  CloseAllFiles();
  // The integer prints as " 3 " and is padded to column 14; the single starts in column 15 with
  // its own leading blank. That makes 2 characters, 13 blanks, then "2.7 " and CR LF: 2 + 13 + 4 +
  // 2 = 21 bytes.
  const std::string expected = " 3" + std::string(13, ' ') + "2.7 \r\n";
  EXPECT_EQ(expected.size(), 21u);
  EXPECT_EQ(ReadBytes("video.dat"), expected);

  // The same with the code as a single, and read back.
  OpenTextFile("video.dat", FileMode::Writing);
  PrintNumber(toFile, 3.0f, Then::NextZone);
  PrintNumber(toFile, 2.7f, Then::EndLine);
  CloseAllFiles();
  EXPECT_EQ(ReadBytes("video.dat"), expected);
  OpenTextFile("video.dat", FileMode::Reading);
  EXPECT_EQ(ReadNumber(), 3.0f);
  EXPECT_EQ(ReadNumber(), 2.7f);
  EXPECT_RAISES(kInputPastEndOfFile, ReadNumber());
}

// Zones are 14 columns wide, starting at 1, 15, 29 and so on. An item that ends right before a
// zone start is followed by a whole blank zone, so a text filling columns 29 to 42 sends the next
// one to 57. After a line end the column counts from 1 again, hence 13 blanks after "a".
TEST_F(TextFileTest, ZonesWithoutALineLength) {
  OpenTextFile("out.txt", FileMode::Writing);
  PrintText(toFile, "", Then::NextZone);                // column 1 moves to 15
  PrintText(toFile, "1234567890123", Then::NextZone);   // ends in column 27: to 29
  PrintText(toFile, "12345678901234", Then::NextZone);  // ends in 42, next at 43: to 57
  PrintNumber(toFile, -1.5e-7f, Then::StayOnLine);
  PrintText(toFile, std::string(100, 'x'), Then::NextZone);
  // Written as a difference because 2147483648 does not fit the int that the minus sign would be
  // applied to.
  PrintNumber(toFile, std::int32_t{-2147483647 - 1}, Then::EndLine);
  PrintText(toFile, "a", Then::NextZone);
  PrintText(toFile, "b", Then::EndLine);
  CloseAllFiles();
  // The long line is not broken: 56 + 9 + 100 = 165 columns, padded to 169.
  const std::string expected = std::string(14, ' ') + "1234567890123" + std::string(1, ' ') +
                               "12345678901234" + std::string(14, ' ') + "-1.5E-07 " +
                               std::string(100, 'x') + std::string(3, ' ') + "-2147483648 \r\n" +
                               "a" + std::string(13, ' ') + "b\r\n";
  EXPECT_EQ(ReadBytes("out.txt"), expected);
}

TEST_F(TextFileTest, WritingReplacesOnlyOnClose) {
  WriteBytes("video.dat", "old contents");
  OpenTextFile("video.dat", FileMode::Writing);
  PrintNumber(toFile, std::int32_t{1}, Then::EndLine);
  EXPECT_EQ(ReadBytes("video.dat"), "old contents");
  const std::vector<std::string> during = Entries();
  // The old file and the temporary one beside it. The list is sorted and '.' comes before 'v', so
  // the temporary one is at index 0.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].rfind(".video.dat.", 0), 0u) << during[0];
  CloseAllFiles();
  EXPECT_EQ(ReadBytes("video.dat"), " 1 \r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"video.dat"});

  struct stat info {};
  ASSERT_EQ(::stat((directory_ / "video.dat").c_str(), &info), 0);
  // umask can be read just by setting it, so the old value is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // The replaced file has the permissions of a normally created one, not the 0600 a file from
  // mkstemp starts with.
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TextFileTest, FailedPutInPlaceLeavesNothingOpenOrBehind) {
  OpenTextFile("video.dat", FileMode::Writing);
  PrintText(toFile, "new");
  // Something takes the name meanwhile that a file cannot replace.
  fs::create_directory(directory_ / "video.dat");
  // Makes the folder non-empty, so that a plain rmdir could not clear the name either.
  fs::create_directory(directory_ / "video.dat" / "inside");
  EXPECT_RAISES(kPathFileAccessError, CloseAllFiles());
  EXPECT_EQ(Entries(), std::vector<std::string>{"video.dat"});
  EXPECT_TRUE(fs::is_directory(directory_ / "video.dat"));
  // The failure is reported once; afterwards the file counts as closed, so a second close has
  // nothing to do and printing finds no open file.
  EXPECT_NO_THROW(CloseAllFiles());
  EXPECT_RAISES(kBadFileNameOrNumber, PrintText(toFile, "x"));
  OpenTextFile("other.dat", FileMode::Writing);  // the slot is free again
  CloseAllFiles();
  EXPECT_EQ(ReadBytes("other.dat"), "");
}

// An error in any write must stick until the close. Later prints may succeed, yet putting the file
// in place would replace good contents with a file that has a gap, so the close raises, drops the
// temporary file and keeps the old one.
TEST_F(TextFileTest, WriteThatFailedOnceIsNotPutInPlace) {
  WriteBytes("video.dat", "old contents");
  OpenTextFile("video.dat", FileMode::Writing);
  // The file may not grow past 100 bytes for a moment: a long write fails part way.
  testing_support::WithFileSizeLimit(
      100, [] { EXPECT_RAISES(kPathFileAccessError, PrintText(toFile, std::string(20000, 'x'))); });
  // Whatever is still buffered could go out now; the file would have lost its middle.
  PrintText(toFile, "end");
  EXPECT_RAISES(kPathFileAccessError, CloseAllFiles());
  EXPECT_EQ(ReadBytes("video.dat"), "old contents");
  EXPECT_EQ(Entries(), std::vector<std::string>{"video.dat"});
}

}  // namespace
}  // namespace platform
