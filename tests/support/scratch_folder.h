// A scratch folder for a test, and reading back what is in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A new, empty folder in the tests' temporary folder, its name beginning with `prefix`.
std::filesystem::path MakeScratchFolder(const std::string& prefix);

// The bytes of `file`; "" when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// The bytes of `file`; nullopt when there is no file to read.
std::optional<std::string> FileBytesIfAny(const std::filesystem::path& file);

// The names of the entries of `folder`, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

// Runs `body` with files limited to `bytes` (and SIGXFSZ ignored), so that a write past the
// limit fails part way with EFBIG; the limit is lifted again afterwards.
void WithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& body);

// A fixture with a scratch folder of its own for each test, removed after it.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeScratchFolder("test_"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

}  // namespace testing_support
