// The one text file: opened by name for reading or writing.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

enum class FileMode { Reading, Writing };

// The folder that file names are relative to (default: the current directory).
void SetFileDirectory(const std::filesystem::path& directory);

// Writing replaces the file; the new contents take its place only when the file is closed, so
// an interrupted write never leaves a truncated file. Raises 53 for a missing file, 64 for a bad
// name, 75 when the path cannot be used, 55 when a file is open already; a file that cannot be
// made for writing raises as a failed write does (see CloseAllFiles).
void OpenTextFile(std::string_view name, FileMode mode);

// Skips blanks and line ends; a number ends at a blank, comma or line end. Raises 62 at the end
// of the file, 52 with no file open for reading, 13 for a field that is not a number, 6 for a
// number beyond the single range.
float ReadNumber();

// The first `count` numbers of `bytes`, read as ReadNumber reads them from a file holding those
// bytes; raises as ReadNumber does.
std::vector<float> ReadNumbersFrom(std::string_view bytes, int count);

// Closes (and for writing, puts in place, then tells the backend: NoteFileWritten) the open file.
// When that fails, or a write to it had failed, the old file is left as it was and the error
// raised follows the system's reason: 61 for a full disk or quota, 70 for a read-only file
// system, 71 for an I/O error, else 75. A backend that could not keep the file raises 75.
void CloseAllFiles();

namespace detail {
// The open file for writing, for PrintText / PrintNumber (both raise 52 when there is none;
// a write the system refuses raises as CloseAllFiles does).
void WriteToFile(std::string_view bytes);
int FileColumn();  // 1-based column of the current line of the file being written
}  // namespace detail

}  // namespace platform
