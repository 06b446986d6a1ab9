/*
 * Writes screens with WriteScreenPng, reads the files back with ReadPng, and compares size and
 * 0xRRGGBB colours. Marked pixels sit at the start of a row and in the last corner, so a wrong row
 * length or a lost row shows up as well as a wrong colour. A file that cannot be written must end
 * in an OutputError naming it.
 */
#include "frontends/captures/screen_png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/png_reading.h"
#include "support/screen_cells.h"

namespace {

using platform::ScreenState;
using testing_support::BlankScreen;

using testing_support::Picture;
using testing_support::ReadPng;

// Gives each test a temporary folder of its own, removed with everything in it afterwards.
class ScreenPng : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ondrevi2-png-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's writable buffer, and folder_
    // can take the name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ScreenPng, SixteenColourScreenInItsOwnSizeAndPalette) {
  // Each palette number in a stripe along the top line, plus one above 15.
  const std::vector<std::uint32_t> expected = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000,
                                               0xAA00AA, 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF,
                                               0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55,
                                               0xFFFFFF, 0xFFFFFF};  // 16 shows as 15
  for (const int mode : {12, 9, platform::kStartTextMode}) {
    ScreenState screen = BlankScreen(mode);
    // The index serves as the palette number too: entry 6 of the table is what number 6 must look
    // like. The 17th entry is number 16.
    for (std::size_t i = 0; i < expected.size(); ++i)
      screen.pixels[i] = static_cast<std::uint8_t>(i);
    // The bottom right pixel, read back below as 0xFF5555, shows that the picture reaches its last
    // row and column.
    screen.pixels.back() = 12;
    const std::filesystem::path file = folder_ / ("mode" + std::to_string(mode) + ".png");
    frontends::WriteScreenPng(screen, file);
    const Picture picture = ReadPng(file);
    ASSERT_EQ(picture.width, screen.width) << "mode " << mode;
    ASSERT_EQ(picture.height, screen.height) << "mode " << mode;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(picture.At(static_cast<int>(i), 0), expected[i])
          << "mode " << mode << " colour " << i;
    }
    // The pixel below the first stripe: the top line must not run on into the second.
    EXPECT_EQ(picture.At(0, 1), 0x000000u);
    EXPECT_EQ(picture.At(screen.width - 1, screen.height - 1), 0xFF5555u) << "mode " << mode;
  }
}

TEST_F(ScreenPng, TwoColourScreensAreBlackAndWhite) {
  for (const int mode : {2, 3}) {
    ScreenState screen = BlankScreen(mode);
    const std::vector<std::uint8_t> numbers = {0, 1, 2, 6, 15, 255};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      // Skipping one screen width puts the numbers at the start of the second row, leaving the
      // first blank for the check at (0, 0).
      screen.pixels[static_cast<std::size_t>(screen.width) + i] = numbers[i];
    }
    const std::filesystem::path file = folder_ / "two.png";
    // Both modes use the same file name, so the second picture has to replace the first
    // completely.
    frontends::WriteScreenPng(screen, file);
    const Picture picture = ReadPng(file);
    ASSERT_EQ(picture.width, screen.width);
    ASSERT_EQ(picture.height, screen.height);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      EXPECT_EQ(picture.At(static_cast<int>(i), 1), numbers[i] == 0 ? 0x000000u : 0xFFFFFFu)
          << "mode " << mode << " number " << int{numbers[i]};
    }
    EXPECT_EQ(picture.At(0, 0), 0x000000u);
  }
}

TEST_F(ScreenPng, UnwritableFileNamesTheFile) {
  // The folder in between is never created, so the file cannot be opened.
  const std::filesystem::path file = folder_ / "missing-folder" / "screen.png";
  try {
    frontends::WriteScreenPng(BlankScreen(12), file);
    // Reached only if nothing was thrown; an exception of another type passes the handler by and
    // fails the test too.
    ADD_FAILURE() << "no error";
  } catch (const frontends::OutputError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
}

}  // namespace
