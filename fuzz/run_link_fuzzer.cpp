// A shared run's link, as anyone may send one: ParseRunLink takes it or refuses it with
// RunLinkError, and nothing else happens; a run it takes, made into a link again, reads back as
// the same run. Each input is tried as a link as it stands and, so that the fields behind the
// check are reached, as the text of a link whose check is right.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontends/common/shared_run.h"

namespace {

void Try(std::string_view link) {
  try {
    const frontends::SharedRun run = frontends::ParseRunLink(link);
    if (frontends::ParseRunLink(frontends::RunLink(run)) != run) std::abort();
  } catch (const frontends::RunLinkError&) {
  }
}

std::string Checked(std::string_view text) {
  std::string link = "#run=";
  for (unsigned char c : text) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    link += escape;
  }
  char check[10];
  const auto crc =
      ::crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  std::snprintf(check, sizeof check, ",%08lx", static_cast<unsigned long>(crc));
  return link + check;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Try(text);
  Try(Checked(text));
  return 0;
}
