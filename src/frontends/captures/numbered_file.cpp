/*
 * Gives a new file the number after the highest one found in its folder. The constructor makes the
 * folder, scans it once and opens the output; the caller then fills Out() and calls Commit(),
 * which counts upward past each name that is already taken. Since number_ can rise there, Name()
 * is only settled once Commit() has returned.
 */
#include "frontends/captures/numbered_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "frontends/common/output_error.h"

namespace frontends {
namespace {

// The highest N of the files STEM-N.EXTENSION in `folder`, 0 when there is none.
int HighestNumber(const std::filesystem::path& folder, const std::string& stem,
                  const std::string& extension) {
  int highest = 0;
  // With an error code, a folder that cannot be opened gives no entries, and so 0, instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(stem + "-") || !name.ends_with(extension)) continue;
    const std::string digits =
        name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
    // Nine digits at most keep std::stoi within a 32-bit int.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

}  // namespace

NumberedFile::NumberedFile(std::filesystem::path folder, std::string stem, std::string extension)
    : folder_(std::move(folder)), stem_(std::move(stem)), extension_(std::move(extension)) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) {
    throw OutputError("cannot make the folder " + folder_.string() + ": " + error.message(),
                      error.message());
  }
  number_ = HighestNumber(folder_, stem_, extension_) + 1;
  out_.emplace(Name(), platform::ExistingName::Replace);
  RequireWritable(*out_, Name());
}

std::filesystem::path NumberedFile::Name() const {
  char digits[16];
  // Pads to four digits but does not cut: 7 gives 0007, 12345 stays 12345.
  std::snprintf(digits, sizeof digits, "%04d", number_);
  return folder_ / (stem_ + "-" + digits + extension_);
}

std::filesystem::path NumberedFile::Commit() {
  int error = 0;
  while ((error = out_->CommitNew(Name())) == EEXIST) ++number_;
  if (error != 0) {
    throw OutputError(platform::WriteFailureMessage(Name(), error), std::strerror(error));
  }
  return Name();
}

}  // namespace frontends
