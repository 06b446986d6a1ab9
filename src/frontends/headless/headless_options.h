// The command line of ondrevi2-headless. Its options stand in one table: the parser, the
// --help text and the manual page's option list are all made from it, so an option is added
// as one row of headless_options.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/key_script.h"
#include "frontends/common/shared_run.h"
#include "platform/adapters.h"

namespace frontends {

// A command line that cannot be run; the message names the offending part.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a command line asks for.
struct HeadlessOptions {
  platform::Adapter adapter = platform::Adapter::Vga;
  // A shared run to replay (its adapter and keys are then in `adapter` and `keys`, the keys of
  // --keys after its own).
  std::optional<SharedRun> run;
  std::vector<KeyScriptEvent> keys;
  std::optional<std::int64_t> frames;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> record;
  std::optional<int> scale;
  std::optional<std::filesystem::path> text;
  std::optional<std::filesystem::path> trace;
  std::optional<std::filesystem::path> report;
  std::optional<std::filesystem::path> workdir;
};

// One row of the table.
struct OptionRow {
  std::string_view name;      // "--keys"
  std::string_view alias;     // "-h", or empty
  std::string_view argument;  // "SCRIPT"; empty for an option that takes no value
  // The lines of its --help entry, '\n' between them; the manual page joins them.
  std::string_view help;
  // Checks the value and stores it, raising UsageError with what is wrong (the parser puts the
  // option's name before it). Null for --help and --version, answered before parsing.
  void (*apply)(HeadlessOptions& options, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const OptionRow> HeadlessOptionRows();

// The --help text.
const std::string& HeadlessUsage();

// Options in any order, each at most once, a value as the next argument or after "=". Raises
// UsageError for anything else.
HeadlessOptions ParseHeadlessOptions(int argc, char** argv);

}  // namespace frontends
