/*
 * Turns the command line into HeadlessOptions by way of a table. Each row of kRows holds an
 * option's names, its help and the function that stores its value; ParseHeadlessOptions finds the
 * row for an argument, gets the value and calls that function. Rules between options are checked
 * only after the last argument, and a shared run is merged in after that, so the order of options
 * does not matter. The help text is built from the same table. A command line that breaks a rule
 * raises UsageError.
 */
#include "frontends/headless/headless_options.h"

#include <array>
#include <iterator>

#include "frontends/captures/scaled_picture.h"
#include "frontends/headless/option_texts.h"
#include "platform/atomic_file.h"

namespace frontends {
namespace {

// The WebAssembly build has no PNG or GIF writer; it still runs everything else the same.
#ifdef ONDREVI2_NO_SCREENSHOTS
constexpr bool kPictures = false;
#else
constexpr bool kPictures = true;
#endif

// Picture options stay in the table of a build without pictures, so they are refused with this
// reason and not as unknown options.
void RequirePictures() {
  if (!kPictures) throw UsageError("pictures are not available in this build");
}

std::int64_t ParseFrames(const std::string& value) {
  std::size_t used = 0;
  long long frames = 0;
  try {
    // The digit test keeps out what stoll would accept, leading blanks and signs, and the
    // invalid_argument it throws when there is no number. " 5", "+5" and "" leave `used` at 0 and
    // are refused below.
    if (!value.empty() && value[0] >= '0' && value[0] <= '9') frames = std::stoll(value, &used);
  } catch (const std::out_of_range&) {
    throw UsageError("\"" + value + "\" is too large");
  }
  // `used` is how many characters stoll read: for "12x" it is 2 of 3, so the value is refused. "0"
  // is read whole but falls to the last test.
  if (used == 0 || used != value.size() || frames < 1) {
    throw UsageError("\"" + value + "\" is not a positive whole number");
  }
  return frames;
}

int ParseScale(const std::string& value) {
  // Exactly one digit is read, so both limits must stay below 10; "10" and "04" fail on their
  // length.
  if (value.size() == 1 && value[0] >= '0' + kMinPictureScale &&
      value[0] <= '0' + kMaxPictureScale) {
    return value[0] - '0';
  }
  throw UsageError("\"" + value + "\" is not a whole number from " +
                   std::to_string(kMinPictureScale) + " to " + std::to_string(kMaxPictureScale));
}

// A row with an empty argument text takes no value, and one with a null function stores nothing.
// Parsing tells options apart by the address of their row, so each option needs exactly one.
constexpr std::array kRows = {
    OptionRow{"--adapter", "", "vga|ega|cga|hercules|none",
              "graphics adapter to emulate (default vga): vga offers modes 12, 9\n"
              "and 2; ega 9 and 2; cga 2; hercules 3; none no graphics mode",
              [](HeadlessOptions& options, const std::string& value) {
                const auto adapter = platform::AdapterNamed(value);
                if (!adapter) {
                  throw UsageError("unknown adapter \"" + value + "\" (" +
                                   platform::AdapterNames() + ")");
                }
                options.adapter = *adapter;
              }},
    OptionRow{"--run", "", "LINK-OR-FILE",
              "replay a shared run (a link holding \"#run=\", or a file holding one):\n"
              "its adapter, from a video.dat of its own (the folder's is not used),\n"
              "its keys; --keys then types more after them",
              [](HeadlessOptions& options, const std::string& value) {
                try {
                  // Only stored here: TakeRun applies the run's adapter and keys once every option
                  // is known, so --keys may stand before or after --run.
                  options.run = ReadRunArgument(value);
                } catch (const RunLinkError& error) {
                  throw UsageError(error.what());
                }
              }},
    OptionRow{"--keys", "", "SCRIPT",
              "keys typed, in order; characters stand for themselves, {name} for:\n"
              "{enter} {esc} {bs} {tab} {ctrl-a}..{ctrl-z} {up} {down} {left}\n"
              "{right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f12}\n"
              "{alt-a}..{alt-z}; {{ and }} for braces; {idle N}: the next N polls\n"
              "find no key",
              [](HeadlessOptions& options, const std::string& value) {
                try {
                  options.keys = ParseKeyScript(value);
                } catch (const KeyScriptError& error) {
                  // Rethrown as UsageError because that is what ParseHeadlessOptions catches to
                  // put the option's name in front.
                  throw UsageError(error.what());
                }
              }},
    OptionRow{"--frames", "", "N", "stop once the N-th frame of the animation has been drawn",
              [](HeadlessOptions& options, const std::string& value) {
                options.frames = ParseFrames(value);
              }},
    OptionRow{"--screenshot", "", "FILE",
              "write the screen at the stop as a PNG picture, in the mode's own\n"
              "pixels (or as --scale says)",
              [](HeadlessOptions& options, const std::string& value) {
                RequirePictures();
                options.screenshot = value;
              }},
    OptionRow{"--record", "", "FILE",
              "write every picture the run shows as a looping GIF that plays at the\n"
              "speed of the window: a frame of the animation lasts 1/60 s plus its\n"
              "idle, each poll of a wait that finds no key 1/60 s ({idle 60} holds a\n"
              "picture for a second); a 4:3 picture, 640 x 480 times --scale",
              [](HeadlessOptions& options, const std::string& value) {
                RequirePictures();
                options.record = value;
              }},
    OptionRow{"--scale", "", "N",
              "--screenshot and --record as a 4:3 picture of N times 640 x 480\n"
              "pixels, N from 1 to 8, every pixel one of the screen's",
              [](HeadlessOptions& options, const std::string& value) {
                RequirePictures();
                options.scale = ParseScale(value);
              }},
    OptionRow{"--text", "", "FILE",
              "write the screen at the stop as text (UTF-8, one line per text row)",
              [](HeadlessOptions& options, const std::string& value) { options.text = value; }},
    OptionRow{"--trace", "", "FILE", "write one CSV row per animation frame",
              [](HeadlessOptions& options, const std::string& value) { options.trace = value; }},
    OptionRow{"--report", "", "FILE",
              "write a summary of the run as JSON: its time, step and energy changes,\n"
              "how fast the two pendulums parted (the fitted exponent) and when",
              [](HeadlessOptions& options, const std::string& value) { options.report = value; }},
    OptionRow{"--workdir", "", "DIR", "folder of video.dat (default: the current folder)",
              [](HeadlessOptions& options, const std::string& value) {
                // With an error code, a path that cannot be examined gives false instead of an
                // exception, and so ends in the same message as a missing folder.
                std::error_code error;
                if (!std::filesystem::is_directory(value, error)) {
                  throw UsageError("\"" + value + "\" is not a folder");
                }
                // Made absolute now, so a later change of the current folder would not move it.
                options.workdir = std::filesystem::absolute(value);
              }},
    OptionRow{"--help", "-h", "", "show this help and exit (whatever else is given)", nullptr},
    OptionRow{"--version", "", "", "show the version and exit (whatever else is given)", nullptr},
};

constexpr std::string_view kUsageHead =
    R"(Usage: ondrevi2-headless [OPTION]...
Runs Ondrevi2 without a window: keys come from a script, the screen can be saved at the stop.

)";

constexpr std::string_view kUsageTail = R"(
The run stops when the program ends ("ended"), at the frame limit ("frame limit"), or when
the keys are used up ("keys used up"): without --frames at the next poll after the last key;
with --frames polls then find no key until a wait for a key stops the run. The reason is the
one line written to standard error.

Exit status: 0 when the run stopped, 2 for a usage error, 1 when an output cannot be written.
)";

// The pointer leads into the constant table and stays valid for the whole run. An empty alias has
// to be skipped: an empty argument would otherwise match the first row without one.
const OptionRow* RowNamed(std::string_view name) {
  for (const OptionRow& row : kRows) {
    if (name == row.name || (!row.alias.empty() && name == row.alias)) return &row;
  }
  return nullptr;
}

// Two outputs written to one file would leave only the one written last.
void CheckOutputsApart(const HeadlessOptions& options) {
  // The entries refer to the paths in `options` and copy nothing, so they must not outlive it.
  const struct {
    std::string_view option;
    const std::optional<std::filesystem::path>& file;
  } outputs[] = {{"--screenshot", options.screenshot},
                 {"--record", options.record},
                 {"--text", options.text},
                 {"--trace", options.trace},
                 {"--report", options.report}};
  for (auto first = std::begin(outputs); first != std::end(outputs); ++first) {
    // Starting after `first` compares each pair once and no output with itself: five outputs make
    // ten pairs. Outputs not asked for are passed over.
    for (auto second = first + 1; second != std::end(outputs); ++second) {
      if (first->file && second->file && platform::SameFileWritten(*first->file, *second->file)) {
        throw UsageError(std::string(first->option) + " \"" + first->file->string() + "\" and " +
                         std::string(second->option) + " \"" + second->file->string() +
                         "\" are the same file");
      }
    }
  }
}

// What each option needs of the others, of the rows given.
void CheckTogether(const HeadlessOptions& options, const std::vector<const OptionRow*>& given) {
  if (options.scale && !options.screenshot && !options.record) {
    throw UsageError("--scale needs --screenshot or --record");
  }
  CheckOutputsApart(options);
  if (!options.run) return;
  // The rows given are searched because the options cannot tell: the adapter has a default, so
  // "--adapter vga" leaves the same value as no --adapter at all.
  for (const OptionRow* row : given) {
    if (row->name == "--adapter" || row->name == "--workdir") {
      throw UsageError("--run brings its own adapter and video.dat: " + std::string(row->name) +
                       " cannot be given with it");
    }
  }
}

// A shared run's adapter, and its keys before those of --keys.
void TakeRun(HeadlessOptions& options) {
  if (!options.run) return;
  // Reading the script again raises nothing new, as ParseRunLink has already refused keys that do
  // not parse.
  std::vector<KeyScriptEvent> keys = ParseKeyScript(options.run->keys);
  // With "ab" in the run and --keys "c", the keys typed are a, b, c. The two scripts are parsed
  // apart, so a {name} cannot begin in one and end in the other.
  keys.insert(keys.end(), options.keys.begin(), options.keys.end());
  options.keys = std::move(keys);
  options.adapter = options.run->adapter;
}

}  // namespace

std::span<const OptionRow> HeadlessOptionRows() {
  return kRows;
}

const std::string& HeadlessUsage() {
  // Built at the first call and kept, so the reference returned stays valid.
  static const std::string usage =
      std::string(kUsageHead) + HelpOptionList(kRows) + std::string(kUsageTail);
  return usage;
}

HeadlessOptions ParseHeadlessOptions(int argc, char** argv) {
  HeadlessOptions options;
  std::vector<const OptionRow*> seen;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> value;
    // The split is at the first "=", so "--run=#run=x" gives the name "--run" and the value
    // "#run=x". Only names with two dashes are split: "-h=x" stays whole and is unknown.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      // Copied out before the name is shortened, which cuts the value off.
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const OptionRow* row = RowNamed(name);
    if (!row) {
      if (name.starts_with("-")) throw UsageError("unknown option " + name);
      throw UsageError("unexpected argument \"" + name + "\"");
    }
    // Comparing rows and not names makes "-h" and "--help" count as one option given twice.
    for (const OptionRow* earlier : seen) {
      if (earlier == row) throw UsageError("option " + name + " given more than once");
    }
    seen.push_back(row);
    if (row->argument.empty()) {
      // A bare --help or --version never gets here: main answers it first.
      if (value) throw UsageError(name + " takes no value");
    } else {
      if (!value) {
        if (i + 1 >= argc) throw UsageError("option " + name + " needs a value");
        // The next argument is taken whatever it looks like: in "--keys --frames" the script is
        // "--frames". Advancing `i` keeps it from being read as an option too.
        value = argv[++i];
      }
      // Covers both forms, "--text=" and an empty argument after "--text".
      if (value->empty()) throw UsageError("option " + name + " needs a non-empty value");
    }
    if (!row->apply) continue;
    try {
      row->apply(options, value.value_or(std::string()));
    } catch (const UsageError& error) {
      // Names the option the value belongs to, since the parsers do not know it: --frames: "0" is
      // not a positive whole number.
      throw UsageError(std::string(row->name) + ": " + error.what());
    }
  }
  // Run after the loop, so that --scale may come before the --screenshot it needs.
  CheckTogether(options, seen);
  TakeRun(options);
  return options;
}

}  // namespace frontends
