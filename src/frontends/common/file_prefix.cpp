#include "frontends/common/file_prefix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frontends {

std::optional<std::string> FilePrefix(const std::filesystem::path& file, std::size_t limit) {
  // Opened without blocking, so that a FIFO in the file's place does not hold the open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.emplace(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
      const ssize_t read = ::read(fd, bytes->data() + got, limit - got);
      if (read < 0) {
        bytes.reset();
        break;
      }
      if (read == 0) break;
      got += static_cast<std::size_t>(read);
    }
    if (bytes) bytes->resize(got);
  }
  ::close(fd);
  return bytes;
}

}  // namespace frontends
