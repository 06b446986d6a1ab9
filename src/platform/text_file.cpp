// The one text file. Writing goes through AtomicFile, so the file takes the target's place only
// when it is closed: a crash or a failed write leaves the old file as it was. Reading is character
// by character with one character of look-ahead, so a field of any length is read in one linear
// pass.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/backend.h"
#include "platform/errors.h"

namespace platform {
namespace {

struct TextFileState {
  std::filesystem::path directory;  // empty: the current directory
  std::FILE* reader = nullptr;
  std::unique_ptr<AtomicFile> writer;
  int column = 1;  // writing: 1-based column on the current line
};

TextFileState textFile;

// A failed write by the system's reason: a full disk, a write-protected one (a read-only mount)
// and a drive that is not ready stop the program where other failures let it go on.
int WriteErrorCode(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EROFS:
      return kPermissionDenied;
    case EIO:
      return kDiskNotReady;
    default:
      return kPathFileAccessError;
  }
}

bool IsBadName(std::string_view name) {
  return name.empty() || name == "." || name == ".." || name.size() > NAME_MAX ||
         name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos;
}

void OpenForReading(const std::filesystem::path& path) {
  // Opened without blocking: a FIFO or device in the file's place would otherwise hold the
  // open until some other process writes to it. Only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseError(errno == ENOENT ? kFileNotFound : kPathFileAccessError);
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    RaiseError(kPathFileAccessError);
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    RaiseError(kPathFileAccessError);
  }
  textFile.reader = file;
}

void OpenForWriting(const std::filesystem::path& path) {
  auto writer = std::make_unique<AtomicFile>(path, ExistingName::Replace);
  if (writer->error() != 0) RaiseError(WriteErrorCode(writer->error()));
  textFile.writer = std::move(writer);
  textFile.column = 1;
}

std::FILE* FileForReading() {
  if (textFile.reader == nullptr) RaiseError(kBadFileNameOrNumber);
  return textFile.reader;
}

AtomicFile& FileForWriting() {
  if (textFile.writer == nullptr) RaiseError(kBadFileNameOrNumber);
  return *textFile.writer;
}

bool EndsField(int c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == EOF;
}

// Counts that may grow with the input are kept far below overflow; anything this large is far
// outside the single range anyway.
constexpr std::int64_t kCountLimit = 1'000'000'000'000'000LL;
std::int64_t Saturated(std::int64_t n) {
  return n > kCountLimit ? kCountLimit : n;
}

// Enough significant digits to decide the rounding of any single; a dropped non-zero digit is
// kept as one more digit so that a value just above a halfway point still rounds up.
constexpr std::size_t kKeptDigits = 200;

// Reads the rest of a field whose first character is `c`; the character that ended it is left
// in `c`. Syntax: sign, digits with at most one point, exponent (E or D, sign, digits); every
// part may be empty, but an exponent needs a digit or point before it. A field without digits
// has the value 0.
float ReadField(std::FILE* file, int& c) {
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(file);
  }

  std::string digits;      // significant digits, leading zeros dropped
  bool dropped = false;    // a non-zero digit beyond kKeptDigits was seen
  std::int64_t scale = 0;  // the value is 0.digits x 10^scale
  bool seenPoint = false;
  bool seenMantissa = false;  // a digit or the point: an exponent may follow
  for (;; c = std::getc(file)) {
    if (c >= '0' && c <= '9') {
      seenMantissa = true;
      if (digits.empty() && c == '0') {
        if (seenPoint) scale = -Saturated(-scale + 1);
        continue;
      }
      if (!seenPoint) scale = Saturated(scale + 1);
      if (digits.size() < kKeptDigits) {
        digits.push_back(static_cast<char>(c));
      } else if (c != '0') {
        dropped = true;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      seenMantissa = true;
    } else {
      break;
    }
  }

  std::int64_t exponent = 0;
  if (seenMantissa && (c == 'E' || c == 'e' || c == 'D' || c == 'd')) {
    c = std::getc(file);
    bool exponentNegative = false;
    if (c == '+' || c == '-') {
      exponentNegative = c == '-';
      c = std::getc(file);
    }
    for (; c >= '0' && c <= '9'; c = std::getc(file)) {
      exponent = Saturated(exponent * 10 + (c - '0'));
    }
    if (exponentNegative) exponent = -exponent;
  }
  if (!EndsField(c)) RaiseError(kTypeMismatch);
  if (digits.empty()) return 0.0f;

  // Beyond these bounds the value is zero or infinite whatever the digits are.
  std::int64_t decimalExponent = scale + exponent;
  if (decimalExponent > 100000) decimalExponent = 100000;
  if (decimalExponent < -100000) decimalExponent = -100000;
  std::string text = negative ? "-." : ".";
  text += digits;
  if (dropped) text += '1';
  text += 'e' + std::to_string(decimalExponent);

  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) RaiseError(kOverflow);
  return value;
}

float ReadNumberFrom(std::FILE* file) {
  int c = std::getc(file);
  while (c == ' ' || c == '\r' || c == '\n') c = std::getc(file);
  if (c == EOF) RaiseError(kInputPastEndOfFile);
  if (c == ',') return 0.0f;  // an empty field

  const float value = ReadField(file, c);
  // After the number: blanks, then at most one comma, belong to it.
  while (c == ' ') c = std::getc(file);
  if (c != ',' && c != EOF) std::ungetc(c, file);
  return value;
}

}  // namespace

void SetFileDirectory(const std::filesystem::path& directory) {
  textFile.directory = directory;
}

void OpenTextFile(std::string_view name, FileMode mode) {
  if (textFile.reader != nullptr || textFile.writer != nullptr) RaiseError(kFileAlreadyOpen);
  if (IsBadName(name)) RaiseError(kBadFileName);
  const std::filesystem::path path = textFile.directory / std::string(name);
  if (mode == FileMode::Reading) {
    OpenForReading(path);
  } else {
    OpenForWriting(path);
  }
}

float ReadNumber() {
  return ReadNumberFrom(FileForReading());
}

std::vector<float> ReadNumbersFrom(std::string_view bytes, int count) {
  // fmemopen wants a buffer of at least one byte; an empty one is a file that ends at once.
  std::string buffer(bytes);
  if (buffer.empty()) RaiseError(kInputPastEndOfFile);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      ::fmemopen(buffer.data(), buffer.size(), "rb"), &std::fclose);
  if (file == nullptr) RaiseError(kPathFileAccessError);
  std::vector<float> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(ReadNumberFrom(file.get()));
  return numbers;
}

void CloseAllFiles() {
  if (std::FILE* reader = std::exchange(textFile.reader, nullptr)) std::fclose(reader);
  const std::unique_ptr<AtomicFile> writer = std::move(textFile.writer);
  textFile.column = 1;
  if (writer == nullptr) return;
  if (const int error = writer->Commit(); error != 0) RaiseError(WriteErrorCode(error));
  // A backend that cannot keep the file (storage the browser refuses) is a folder the program
  // cannot write to.
  if (!NoteFileWritten()) RaiseError(kPathFileAccessError);
}

namespace detail {

void WriteToFile(std::string_view bytes) {
  AtomicFile& file = FileForWriting();
  // Only the write that fails raises; the close raises again for the file as a whole.
  const bool failedBefore = file.error() != 0;
  file.Write(bytes);
  if (!failedBefore && file.error() != 0) RaiseError(WriteErrorCode(file.error()));
  for (char byte : bytes) {
    textFile.column = byte == '\r' || byte == '\n' ? 1 : textFile.column + 1;
  }
}

int FileColumn() {
  FileForWriting();
  return textFile.column;
}

}  // namespace detail
}  // namespace platform
