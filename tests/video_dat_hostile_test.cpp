// Hostile video.dat files: whatever the file holds, start-up ends by the set-up rules with its
// message, and the file is left as it was unless a first run wrote it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "setup/state.h"
#include "support/program_run.h"
#include "support/program_texts.h"
#include "support/scratch_folder.h"
#include "support/screen_reading.h"

namespace {

namespace fs = std::filesystem;

using testing_support::FileBytesIfAny;
using testing_support::kEnter;
using testing_support::kOverflowMessage;
using testing_support::kRecoveryPrompt;
using testing_support::kVgaVideoDat;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;
using testing_support::ScreenRow;
using testing_support::Trimmed;

// The first row from the top that reads `text` (trailing blanks ignored); 0 when none does.
int RowReading(const std::string& text) {
  for (int row = 1; row <= platform::screen.textRows; ++row) {
    if (Trimmed(ScreenRow(row)) == text) return row;
  }
  return 0;
}

RunOptions WithFile(std::string contents) {
  RunOptions options;
  options.videoDat = std::move(contents);
  return options;
}

enum class Ending {
  Runs,      // reaches the step loop
  Recovery,  // the program's recovery prompt, row 3 beginning with `line`
  Fatal,     // the set-up's "Unrecoverable error =" `line`, then the fatal report's `message`
};

struct HostileCase {
  const char* name;
  std::string contents;
  Ending ending;
  std::string line;
  std::string message;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, EndsByTheRulesAndIsLeftAlone) {
  const HostileCase& c = GetParam();
  const auto result = RunProgramWithKeys({}, WithFile(c.contents));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(setup::state.fileStatus, "") << "the file was read";
  EXPECT_EQ(FileBytesIfAny(result.folder / "video.dat"), c.contents) << "the file is left alone";
  const int bottom = platform::screen.textRows;
  switch (c.ending) {
    case Ending::Runs:
      EXPECT_EQ(result.frames, 1);
      EXPECT_EQ(Trimmed(ScreenRow(1)).substr(0, 15), "double pendulum");
      break;
    case Ending::Recovery:
      EXPECT_EQ(result.frames, 0);
      EXPECT_EQ(ScreenRow(3).substr(0, c.line.size()), c.line);
      EXPECT_EQ(Trimmed(ScreenRow(bottom)), kRecoveryPrompt);
      break;
    case Ending::Fatal: {
      EXPECT_EQ(result.frames, 0);
      const int row = RowReading(c.line);
      ASSERT_NE(row, 0) << "no row reads \"" << c.line << "\"";
      EXPECT_EQ(Trimmed(ScreenRow(row + 1)), c.message);
      EXPECT_EQ(Trimmed(ScreenRow(row + 2)), "Hit any key to return to system");
      EXPECT_TRUE(RunProgramWithKeys({"x"}, WithFile(c.contents)).ended) << "one key ends it";
      break;
    }
  }
}

HostileCase Fatal(const char* name, std::string contents, int code, const char* message) {
  return {name, std::move(contents), Ending::Fatal, "Unrecoverable error = " + std::to_string(code),
          std::string(message) + " in module SETUP"};
}

HostileCase Runs(const char* name, std::string contents) {
  return {name, std::move(contents), Ending::Runs, "", ""};
}

const std::string kDivisionByZero = "Unrecoverable error = 11   --  Select different values.";

INSTANTIATE_TEST_SUITE_P(
    Contents, HostileFile,
    ::testing::Values(
        Fatal("BlanksOnly", "   \r\n \r\n  ", 62, "Input past end of file"),
        Fatal("LineEndsOnly", "\r\n\n\r\r\n", 62, "Input past end of file"),
        Fatal("Words", "hello world", 13, "Type mismatch"),
        Fatal("LoneMinus", "-", 62, "Input past end of file"),
        Fatal("LonePoint", ".", 62, "Input past end of file"),
        Fatal("LoneSignThenAspect", "+ 2.7", 39, "CASE ELSE expected"),
        Fatal("HugeExponent", "3,1e99", 6, "Overflow"),
        Fatal("HugeNegativeExponent", "3,-1E99", 6, "Overflow"),
        Fatal("HugeCode", "1D40,2.7", 6, "Overflow"),
        Fatal("TinyCode", "1e-99,2.7", 39, "CASE ELSE expected"),
        Fatal("ExponentWithoutMantissa", "3,e5", 13, "Type mismatch"),
        Fatal("NanLower", "3,nan", 13, "Type mismatch"),
        Fatal("NanMixed", "3,NaN", 13, "Type mismatch"),
        Fatal("NanDos", "3,1.#QNAN", 13, "Type mismatch"),
        Fatal("Infinity", "3,inf", 13, "Type mismatch"),
        Fatal("NegativeInfinity", "3,-Infinity", 13, "Type mismatch"),
        Fatal("InfinityDos", "3,1.#INF", 13, "Type mismatch"),
        Fatal("HexFloat", "3,0x1p3", 13, "Type mismatch"),
        Fatal("MillionDigits", "3," + std::string(1'000'000, '7'), 6, "Overflow"),
        Fatal("MillionDigitCode", std::string(1'000'000, '3') + ",2.7", 6, "Overflow"),
        Fatal("NulBytes", std::string(3, '\0'), 13, "Type mismatch"),
        Fatal("NulAfterTheAspect", std::string("3,2.7\0", 6), 13, "Type mismatch"),
        Fatal("HighBytes", "\xFF\xFE\x80", 13, "Type mismatch"),
        Fatal("TabSeparated", "3\t2.7", 13, "Type mismatch"),
        Fatal("TwoPoints", "3,2..7", 13, "Type mismatch"), Runs("NoLineEnd", " 3             2.7 "),
        Runs("BlankSeparatedNoLineEnd", "3 2.7"), Runs("LineFeedsOnly", "\n\n3\n2.7\n"),
        Runs("BinaryAfterTheNumbers", std::string("3,2.7 \0\xFF\x01garbage", 16)),
        Runs("MillionLeadingZeros", std::string(1'000'000, '0') + "3,2.7"),
        Runs("MillionTrailingZeros", "3,2.7" + std::string(1'000'000, '0')),
        Runs("MillionBlanksFirst", std::string(1'000'000, ' ') + "3,2.7"),
        Runs("ExponentWithoutDigits", "3,2.7e"), Runs("NegativeAspect", "3,-2.7"),
        Runs("HugeAspect", "3,3.4e38"),
        HostileCase{"ZeroAspect", "3,0", Ending::Recovery, kDivisionByZero, ""},
        HostileCase{"SignAsAspect", "3,-", Ending::Recovery, kDivisionByZero, ""},
        HostileCase{"UnderflowToZeroAspect", "3,1e-99", Ending::Recovery, kDivisionByZero, ""},
        HostileCase{"MillionDigitsToZeroAspect", "3,." + std::string(1'000'000, '0') + "27",
                    Ending::Recovery, kDivisionByZero, ""},
        HostileCase{"SubnormalAspect", "3,1e-40", Ending::Recovery, kOverflowMessage, ""}),
    testing_support::CaseName());

// An aspect of 0 (or one so small that the window overflows) is used as read: the restart
// divides by it and the recovery prompt comes up. Asking for new values divides by it again,
// inside the handler, which is a fatal stop; E ends at once.
TEST(HostileAspect, TheRecoveryPromptLeadsToAFatalStopThatNamesTheError) {
  struct {
    std::string contents;
    std::string message;
  } const cases[] = {{"3,0", "Division by zero in module PROGRAM"},
                     {"3,1e-40", "Overflow in module PROGRAM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    auto result = RunProgramWithKeys({"x"}, WithFile(c.contents));
    EXPECT_FALSE(result.ended);
    const int row = RowReading(c.message);
    ASSERT_NE(row, 0);
    EXPECT_EQ(Trimmed(ScreenRow(row + 1)), "Hit any key to return to system");
    EXPECT_TRUE(RunProgramWithKeys({"x", "y"}, WithFile(c.contents)).ended);
    EXPECT_TRUE(RunProgramWithKeys({"E"}, WithFile(c.contents)).ended);
    EXPECT_EQ(FileBytesIfAny(result.folder / "video.dat"), c.contents);
  }
}

// Something in the file's place that is not a readable file: the first run asks, calibrates
// and puts a complete file there (replacing a link itself, never what it points to).
struct UnreadableCase {
  const char* name;
  void (*make)(const fs::path& file);
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, RunsTheFirstRunAndWritesTheFile) {
  RunOptions options;
  options.videoDat = std::nullopt;
  options.prepare = [make = GetParam().make](const fs::path& folder) {
    make(folder / "video.dat");
  };
  const auto result = RunProgramWithKeys({kEnter, kEnter, ""}, options);
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(setup::state.fileStatus, "good");
  EXPECT_GE(result.frames, 1);
  const fs::path file = result.folder / "video.dat";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(FileBytesIfAny(file), kVgaVideoDat);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(result.folder.Path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"DanglingLink",
                       [](const fs::path& file) { fs::create_symlink("nowhere", file); }},
        UnreadableCase{"LinkToItself",
                       [](const fs::path& file) { fs::create_symlink("video.dat", file); }},
        UnreadableCase{"LinkToADevice",
                       [](const fs::path& file) { fs::create_symlink("/dev/null", file); }},
        // A run killed while it wrote the file left its temporary and no file.
        UnreadableCase{"KilledRunsTemporary",
                       [](const fs::path& file) {
                         std::ofstream(file.parent_path() / ".video.dat.AbC123") << " 3";
                       }}),
    testing_support::CaseName());

// Before the file is opened without blocking, a FIFO in its place held the program at
// start-up; the process is run under a time limit so that such a hang fails the test.
TEST(UnreadableFile, AFifoDoesNotHoldUpTheStart) {
  std::string pattern = (fs::temp_directory_path() / "ondrevi2-fifo-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  ASSERT_EQ(::mkfifo((folder / "video.dat").c_str(), 0600), 0);
  const std::string command = "timeout 60 '" + std::string(ONDREVI2_HEADLESS_EXE) +
                              "' --workdir '" + folder.string() +
                              "' --keys '{enter}{enter}' >/dev/null 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  // Read back only once it is a regular file: opening the FIFO would hang the test itself.
  const bool regular = fs::is_regular_file(fs::symlink_status(folder / "video.dat"));
  const std::optional<std::string> contents =
      regular ? FileBytesIfAny(folder / "video.dat") : std::nullopt;
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "124: the run hung";
  EXPECT_EQ(contents, kVgaVideoDat);
}

}  // namespace
