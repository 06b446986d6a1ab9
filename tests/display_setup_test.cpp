// The display set-up: video.dat read or written, the adapter dialogs, the calibration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/adapters.h"
#include "platform/bios.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "program/run.h"
#include "setup/state.h"
#include "support/program_run.h"
#include "support/program_texts.h"
#include "support/scratch_folder.h"
#include "support/screen_reading.h"

namespace {

using testing_support::Adapter;
using testing_support::Concat;
using testing_support::FileBytesIfAny;
using testing_support::kCgaVideoDat;
using testing_support::kEgaVideoDat;
using testing_support::kEnter;
using testing_support::Key;
using testing_support::kHerculesVideoDat;
using testing_support::kVgaVideoDat;
using testing_support::Repeat;
using testing_support::RunOptions;
using testing_support::RunProgramWithKeys;
using testing_support::ScreenRow;
using testing_support::Trimmed;

// Leaves the run without a video.dat, so the program has to ask for the adapter and calibrate
// before it can animate.
RunOptions FirstRun(Adapter adapter) {
  RunOptions options;
  options.adapter = adapter;
  options.videoDat = std::nullopt;
  return options;
}

// The file picks the display here, but the adapter still counts: code 4 in the file runs on
// Adapter::Hercules and stops with an error on Adapter::Vga.
RunOptions WithFile(std::string contents, Adapter adapter = Adapter::Vga) {
  RunOptions options;
  options.adapter = adapter;
  options.videoDat = std::move(contents);
  return options;
}

TEST(FirstRun, VgaDialogThenCalibrationWritesTheFile) {
  const auto result = RunProgramWithKeys({kEnter, kEnter, ""}, FirstRun(Adapter::Vga));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(FileBytesIfAny(result.folder / "video.dat"), kVgaVideoDat);
  const setup::DisplayMetrics& m = setup::state.displayMetrics;
  EXPECT_EQ(m.adapterCode, 3);
  EXPECT_EQ(m.screenHeight, 480);
  EXPECT_EQ(m.rowScale, 1.2f);
  EXPECT_EQ(m.lineScale, 2.4f);
  EXPECT_EQ(m.aspect, 2.7f);
  EXPECT_EQ(platform::screen.mode, 12);
  EXPECT_EQ(platform::screen.textRows, 30);
  // The status tells how the write went: "good" once the file is kept, "bad" when the backend
  // refuses it, as a later test expects.
  EXPECT_EQ(setup::state.fileStatus, "good");
  EXPECT_GE(result.frames, 1);
}

struct DialogCase {
  const char* name;
  Adapter adapter;
  std::vector<std::string> keys;  // the run stops at the next poll after them
  std::vector<std::string> rows;  // rows 1 on, trailing blanks dropped
};

class Dialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(Dialog, Shows) {
  const DialogCase& c = GetParam();
  RunProgramWithKeys(c.keys, FirstRun(c.adapter));
  // Only the listed rows are compared. In VgaRefusesFive the fourth row must equal the untouched
  // prompt of the Vga case, so the refused 5 has to be gone again.
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(Trimmed(ScreenRow(static_cast<int>(i) + 1)), c.rows[i]) << "row " << i + 1;
  }
}

// What is refused depends on the adapter: 5 is outside the VGA list of 1 to 3, while 3, valid for
// VGA, is refused by EGA, which lists only 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Adapters, Dialog,
    ::testing::Values(
        DialogCase{"Vga",
                   Adapter::Vga,
                   {},
                   {"   CGA = 1     EGA = 2     VGA = 3", "", "Press <ENTER> for VGA.",
                    "Graphics adapter = \xB0"}},
        DialogCase{"VgaRefusesFive",
                   Adapter::Vga,
                   {"5", kEnter},
                   {"   CGA = 1     EGA = 2     VGA = 3", "", "Press <ENTER> for VGA.",
                    "Graphics adapter = \xB0", ""}},
        DialogCase{
            "Ega",
            Adapter::Ega,
            {},
            {"   CGA = 1     EGA = 2", "", "Press <ENTER> for EGA.", "Graphics adapter = \xB0"}},
        DialogCase{"EgaRefusesThree",
                   Adapter::Ega,
                   {"3", kEnter},
                   {"   CGA = 1     EGA = 2", "", "Press <ENTER> for EGA.",
                    "Graphics adapter = \xB0", ""}},
        DialogCase{"Cga",
                   Adapter::Cga,
                   {},
                   {"   Graphics adapter is CGA.", "", "-- Hit any key to continue --", ""}},
        DialogCase{"Hercules",
                   Adapter::Hercules,
                   {},
                   {"Graphics adapter is either Hercules or not recognizable.", "",
                    "If you have a Hercules adapter you must load the QBHERC",
                    "program (at the DOS prompt or from autoexec.bat) before",
                    "running any of these programs.", "",
                    "If you have not yet loaded QBHERC, abort now and load it", "before resuming.",
                    "", "Press <ENTER> if QBHERC is already loaded.",
                    "Do you want to continue (Y or N) ? \xB0"}}),
    testing_support::CaseName());

// Adapter::None gets the same text as Hercules. A plain TEST may reuse the name Dialog because the
// parameterised tests are registered as Adapters/Dialog; within one suite, Google Test would
// reject the mix of fixture classes.
TEST(Dialog, HerculesTextStandsOnTheStartTextScreen) {
  RunProgramWithKeys({}, FirstRun(Adapter::None));
  EXPECT_EQ(platform::screen.mode, platform::kStartTextMode);
  EXPECT_EQ(Trimmed(ScreenRow(1)), "Graphics adapter is either Hercules or not recognizable.");
}

// Mode and BIOS byte are separate columns because neither stands for the other: modes 2 and 3 both
// leave 6 in the byte, while mode 9 leaves 0x10.
struct AdapterCase {
  const char* name;
  Adapter adapter;
  std::vector<std::string> keys;
  std::string file;
  int mode;
  float screenHeight;
  std::uint8_t biosByte;
};

class ChosenAdapter : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(ChosenAdapter, SetsItsModeAndWritesItsCode) {
  const AdapterCase& c = GetParam();
  // In each case the last Enter in c.keys closes the calibration and the keys before it answer the
  // dialog. Without it the run would stop before the file is written.
  const auto result = RunProgramWithKeys(Concat({c.keys, {""}}), FirstRun(c.adapter));
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(platform::screen.mode, c.mode);
  EXPECT_EQ(setup::state.displayMetrics.screenHeight, c.screenHeight);
  EXPECT_EQ(FileBytesIfAny(result.folder / "video.dat"), c.file);
  EXPECT_EQ(platform::bios.videoMode, c.biosByte);
}

// In VgaTakesEgaAfterARefusal, 7 with Enter is refused and the dialog asks again, 2 with Enter
// chooses EGA, and the third Enter accepts the aspect: mode 9, height 350. CgaAnyKey needs no
// Enter after its x, as that dialog goes on at any key.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ChosenAdapter,
    ::testing::Values(
        AdapterCase{"VgaTakesCga", Adapter::Vga, {"1", kEnter, kEnter}, kCgaVideoDat, 2, 200, 6},
        AdapterCase{"VgaTakesEgaAfterARefusal",
                    Adapter::Vga,
                    {"7", kEnter, "2", kEnter, kEnter},
                    kEgaVideoDat,
                    9,
                    350,
                    0x10},
        AdapterCase{"EgaDefault", Adapter::Ega, {kEnter, kEnter}, kEgaVideoDat, 9, 350, 0x10},
        AdapterCase{"CgaAnyKey", Adapter::Cga, {"x", kEnter}, kCgaVideoDat, 2, 200, 6},
        AdapterCase{
            "HerculesYes", Adapter::Hercules, {kEnter, kEnter}, kHerculesVideoDat, 3, 348, 6}),
    testing_support::CaseName());

TEST(Dialog, HerculesNoEndsTheProgram) {
  const auto result = RunProgramWithKeys({"n", kEnter}, FirstRun(Adapter::Hercules));
  EXPECT_TRUE(result.ended);
  EXPECT_FALSE(FileBytesIfAny(result.folder / "video.dat"));
}

struct CalibrationCase {
  const char* name;
  std::vector<std::string> keys;
  std::string aspectText;
};

class Calibration : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(Calibration, StoresTheAspect) {
  const CalibrationCase& c = GetParam();
  const auto result =
      RunProgramWithKeys(Concat({{kEnter}, c.keys, {kEnter, ""}}), FirstRun(Adapter::Vga));
  const auto file = FileBytesIfAny(result.folder / "video.dat");
  ASSERT_TRUE(file);
  // The adapter code fills a field of 14 characters, made of a blank, the 3 and twelve blanks, so
  // the aspect starts at offset 14.
  EXPECT_EQ(file->substr(0, 14), " 3            ");
  EXPECT_EQ(file->substr(14), c.aspectText + "\r\n");
}

// Each key moves the aspect by 0.05 from 2.7: three pluses give 2.85, one minus 2.65. The text
// must stay that short although floats cannot hold these values exactly. "=" does not count as a
// plus.
INSTANTIATE_TEST_SUITE_P(Keys, Calibration,
                         ::testing::Values(CalibrationCase{"EnterAtOnce", {}, " 2.7 "},
                                           CalibrationCase{"PlusOnce", {"+"}, " 2.75 "},
                                           CalibrationCase{"PlusTwice", {"+", "+"}, " 2.8 "},
                                           CalibrationCase{"PlusThrice", {"+", "+", "+"}, " 2.85 "},
                                           CalibrationCase{"MinusOnce", {"-"}, " 2.65 "},
                                           CalibrationCase{
                                               "OtherKeysChangeNothing",
                                               {"x", testing_support::Extended(72), "=", Key(27)},
                                               " 2.7 "},
                                           CalibrationCase{"PlusThenMinus", {"+", "-"}, " 2.7 "}),
                         testing_support::CaseName());

TEST(Calibration, ManyMinusPressesPassThroughTinyValuesToNegativeOnes) {
  // Works out the expected value by the same single float steps. In exact arithmetic 54 steps of
  // 0.05 take 2.7 to zero; rounding at each step leaves a small positive remainder instead. One
  // multiplication by 54 would round differently and need not match the exact comparison below.
  float aspect = 2.7f;
  for (int i = 0; i < 54; ++i) aspect = aspect + -0.05f;
  EXPECT_GT(aspect, 0.0f);
  EXPECT_LT(aspect, 0.00001f);
  RunProgramWithKeys(Concat({{kEnter}, Repeat("-", 54), {kEnter, ""}}), FirstRun(Adapter::Vga));
  EXPECT_EQ(setup::state.displayMetrics.aspect, aspect);
  // The 55th press goes on to about -0.05, so the program must not stop the aspect at zero.
  const float negative = aspect + -0.05f;
  EXPECT_LT(negative, 0.0f);
  RunProgramWithKeys(Concat({{kEnter}, Repeat("-", 55), {kEnter, ""}}), FirstRun(Adapter::Vga));
  EXPECT_EQ(setup::state.displayMetrics.aspect, negative);
}

TEST(Calibration, ShowsItsTwoLinesAndTheRing) {
  RunProgramWithKeys({kEnter}, FirstRun(Adapter::Vga));
  EXPECT_EQ(Trimmed(ScreenRow(1)),
            "              Use the + and - keys to control the x dimension.");
  // Row 30 is the last text row of the mode. At 480 / 30 = 16 pixels each, it covers pixel rows
  // 464 to 479 and row 1 covers 0 to 15, so neither text line is counted below.
  EXPECT_EQ(Trimmed(ScreenRow(30)),
            "            Press <ENTER> when the points appear to form a circle.");
  // The ring: dots inside the viewport rows 41 to 458, nothing outside but the text.
  int dots = 0;
  for (int y = 41; y <= 458; ++y) {
    for (int x = 0; x < 640; ++x) dots += platform::screen.pixels[y * 640 + x] != 0;
  }
  // Lit pixels are counted, not plotted points, and points that land on one pixel count once, so
  // the test accepts a range.
  EXPECT_GT(dots, 60);
  EXPECT_LE(dots, 73);
}

struct FileCase {
  const char* name;
  std::string contents;
  Adapter adapter;
  bool runs;             // reaches the step loop
  std::string lastText;  // else: a line the screen shows at the stop
};

class VideoFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(VideoFile, ReadsOrStops) {
  const FileCase& c = GetParam();
  const auto result = RunProgramWithKeys({}, WithFile(c.contents, c.adapter));
  EXPECT_EQ(result.frames >= 1, c.runs);
  EXPECT_EQ(FileBytesIfAny(result.folder / "video.dat"), c.contents) << "the file is left alone";
  if (!c.runs) {
    bool found = false;
    for (int row = 1; row <= platform::screen.textRows; ++row) {
      found = found || Trimmed(ScreenRow(row)) == c.lastText;
    }
    EXPECT_TRUE(found) << "no row reads \"" << c.lastText << "\"";
  }
}

// Commas and blanks both separate the numbers, and reading stops after the second. A missing
// number gives error 62, text in place of a number 13, a code outside 1 to 4 error 39. 2.5 is
// refused, not rounded to the valid 2. Code 4 also needs the Hercules mode, so the same contents
// stop on VGA and run on Hercules.
INSTANTIATE_TEST_SUITE_P(
    Contents, VideoFile,
    ::testing::Values(
        FileCase{"Written", " 3             2.7 \r\n", Adapter::Vga, true, ""},
        FileCase{"Commas", "3,2.7", Adapter::Vga, true, ""},
        FileCase{"Ega", " 2             2.4 \r\n", Adapter::Ega, true, ""},
        FileCase{"WhatFollowsIgnored", "1 2.7 9 abc\r\n", Adapter::Cga, true, ""},
        FileCase{"OneNumber", " 3 \r\n", Adapter::Vga, false, "Unrecoverable error = 62"},
        FileCase{"Empty", "", Adapter::Vga, false, "Unrecoverable error = 62"},
        FileCase{"CodeFive", "5,2.7", Adapter::Vga, false, "Unrecoverable error = 39"},
        FileCase{"CodeZero", "0,2.7", Adapter::Vga, false, "Unrecoverable error = 39"},
        FileCase{"CodeTwoAndAHalf", "2.5,2.7", Adapter::Vga, false, "Unrecoverable error = 39"},
        FileCase{"Text", "vga,2.7", Adapter::Vga, false, "Unrecoverable error = 13"},
        FileCase{"HerculesWithoutTheMode", "4,2.7", Adapter::Vga, false,
                 "CASE ELSE expected in module SETUP"},
        FileCase{"HerculesWithTheMode", "4,2.7", Adapter::Hercules, true, ""}),
    testing_support::CaseName());

// The code is checked before the screen changes, so the error report appears in the text mode the
// program started in.
TEST(VideoFile, ABadCodeStopsBeforeAnyModeSwitch) {
  RunProgramWithKeys({}, WithFile("5,2.7"));
  EXPECT_EQ(platform::screen.mode, platform::kStartTextMode);
}

TEST(VideoFile, TheFatalReportFollowsTheErrorLine) {
  RunProgramWithKeys({}, WithFile(" 3 \r\n"));
  // Finds the error line first, as the two report lines are checked relative to it. The bound
  // keeps the search finite when the line does not appear.
  int row = 1;
  while (row < 25 && Trimmed(ScreenRow(row)) != "Unrecoverable error = 62") ++row;
  EXPECT_EQ(Trimmed(ScreenRow(row + 1)), "Input past end of file in module SETUP");
  EXPECT_EQ(Trimmed(ScreenRow(row + 2)), "Hit any key to return to system");
  // The first run stopped while waiting at the last of these lines; this one supplies a key, and
  // the program ends.
  const auto result = RunProgramWithKeys({"x"}, WithFile(" 3 \r\n"));
  EXPECT_TRUE(result.ended);
}

TEST(VideoFile, AFolderInItsPlaceRunsTheFirstRunAndTheProgramGoesOn) {
  testing_support::RunOptions options = FirstRun(Adapter::Vga);
  // A folder with the file's name can neither be read as a file nor replaced by one, so one run
  // tests both the failed read and the failed write.
  options.prepare = [](const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder / "video.dat");
  };
  const auto result = RunProgramWithKeys({kEnter, kEnter, ""}, options);
  EXPECT_FALSE(result.ended);
  EXPECT_GE(result.frames, 1);
  EXPECT_TRUE(std::filesystem::is_directory(result.folder / "video.dat"));
  // The folder itself is the one entry expected; a second would be left over from the failed
  // write.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(result.folder.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u) << "no temporary left behind";
}

// A backend that keeps files beyond the process and is refused (a browser that refuses its
// storage): it takes the written file away again and says so.
class RefusingBackend : public testing_support::ScriptedBackend {
 public:
  RefusingBackend(std::vector<std::string> keys, std::filesystem::path file)
      : ScriptedBackend(std::move(keys)), file_(std::move(file)) {}
  // Removing the file before returning false leaves the folder as if nothing had been written, so
  // the next run finds no file.
  bool FileWritten() override {
    ++refused;
    std::filesystem::remove(file_);
    return false;
  }
  int refused = 0;

 private:
  std::filesystem::path file_;
};

// As on a folder that cannot be written: the program goes on without the file, and the next
// run asks again.
TEST(VideoFile, AFileTheBackendCannotKeepLeavesTheProgramGoingOnAndTheNextRunAsks) {
  // Both runs share this folder. Had the first left a video.dat, the second would read it, ask
  // nothing and write nothing, and its refused count would stay at 0.
  const testing_support::RunFolder runFolder(std::nullopt);
  const std::filesystem::path& folder = runFolder.Path();
  for (int run = 1; run <= 2; ++run) {
    RefusingBackend backend({kEnter, kEnter, "", ""}, folder / "video.dat");
    program::RunOptions options;
    options.adapter = platform::Offers(Adapter::Vga);
    options.workFolder = folder;
    const program::RunOutcome outcome = program::Run(backend, options);
    EXPECT_EQ(outcome.end, program::RunEnd::KeysUsedUp) << "run " << run;
    EXPECT_EQ(backend.refused, 1) << "run " << run << " did not ask for the display";
    EXPECT_GE(outcome.frames, 2) << "run " << run << ": the animation does not run";
    EXPECT_EQ(Trimmed(ScreenRow(1)).substr(0, 15), "double pendulum") << "run " << run;
    EXPECT_EQ(setup::state.fileStatus, "bad") << "run " << run;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "run " << run << " left a file";
  }
}

TEST(VideoFile, ARunThatReadTheFileAsksNothing) {
  const auto result = RunProgramWithKeys({"", ""}, WithFile("3,2.7"));
  // The script holds no Enter, so a dialog or the calibration would have kept the program from
  // reaching the animation.
  EXPECT_EQ(result.frames, 3);
  EXPECT_EQ(setup::state.fileStatus, "");
  EXPECT_EQ(setup::state.displayMetrics.aspect, 2.7f);
}

}  // namespace
