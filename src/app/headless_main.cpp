// ondrevi2-headless: the program on the headless backend, typed at by a key script, with the
// screen, its text and a per-frame trace written out for tests, benchmarks and lessons.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/info_options.h"
#include "frontends/captures/scaled_picture.h"
#include "frontends/common/file_mode_mask.h"
#include "frontends/common/output_error.h"
#include "frontends/common/run_start.h"
#include "frontends/common/shared_run.h"
#include "frontends/common/screen_text.h"
#include "frontends/headless/end_signals.h"
#include "frontends/headless/headless_backend.h"
#include "frontends/common/key_script.h"
#include "platform/adapters.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "program/run.h"
#include "simulation/state.h"

#ifndef ONDREVI2_NO_SCREENSHOTS
#include "frontends/captures/screen_png.h"
#include "frontends/headless/run_recorder.h"
#endif

namespace {

constexpr std::string_view kProgram = "ondrevi2-headless";

// The WebAssembly build has no PNG or GIF writer; it still runs everything else the same.
#ifdef ONDREVI2_NO_SCREENSHOTS
constexpr bool kScreenshots = false;
#else
constexpr bool kScreenshots = true;
#endif

constexpr std::string_view kUsage =
    R"(Usage: ondrevi2-headless [OPTION]...
Runs Ondrevi2 without a window: keys come from a script, the screen can be saved at the stop.

  --adapter vga|ega|cga|hercules|none
                      graphics adapter to emulate (default vga): vga offers modes 12, 9
                      and 2; ega 9 and 2; cga 2; hercules 3; none no graphics mode
  --run LINK-OR-FILE  replay a shared run (a link holding "#run=", or a file holding one):
                      its adapter, from a video.dat of its own (the folder's is not used),
                      its keys; --keys then types more after them
  --keys SCRIPT       keys typed, in order; characters stand for themselves, {name} for:
                      {enter} {esc} {bs} {tab} {ctrl-a}..{ctrl-z} {up} {down} {left}
                      {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f12}
                      {alt-a}..{alt-z}; {{ and }} for braces; {idle N}: the next N polls
                      find no key
  --frames N          stop once the N-th frame of the animation has been drawn
  --screenshot FILE   write the screen at the stop as a PNG picture, in the mode's own
                      pixels (or as --scale says)
  --record FILE       write every picture the run shows as a looping GIF that plays at the
                      speed of the window: a frame of the animation lasts 1/60 s plus its
                      idle, each poll of a wait that finds no key 1/60 s ({idle 60} holds a
                      picture for a second); a 4:3 picture, 640 x 480 times --scale
  --scale N           --screenshot and --record as a 4:3 picture of N times 640 x 480
                      pixels, N from 1 to 8, every pixel one of the screen's
  --text FILE         write the screen at the stop as text (UTF-8, one line per text row)
  --trace FILE        write one CSV row per animation frame
  --workdir DIR       folder of video.dat (default: the current folder)
  -h, --help          show this help and exit (whatever else is given)
  --version           show the version and exit (whatever else is given)

The run stops when the program ends ("ended"), at the frame limit ("frame limit"), or when
the keys are used up ("keys used up"): without --frames at the next poll after the last key;
with --frames polls then find no key until a wait for a key stops the run. The reason is the
one line written to standard error.

Exit status: 0 when the run stopped, 2 for a usage error, 1 when an output cannot be written.
)";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  platform::Adapter adapter = platform::Adapter::Vga;
  std::optional<frontends::SharedRun> run;
  std::vector<frontends::KeyScriptEvent> keys;
  std::optional<std::int64_t> frames;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> record;
  std::optional<int> scale;
  std::optional<std::filesystem::path> text;
  std::optional<std::filesystem::path> trace;
  std::optional<std::filesystem::path> workdir;
};

platform::Adapter ParseAdapter(std::string_view name) {
  if (const auto adapter = platform::AdapterNamed(name)) return *adapter;
  throw UsageError("--adapter: unknown adapter \"" + std::string(name) + "\" (" +
                   platform::AdapterNames() + ")");
}

std::int64_t ParseFrames(const std::string& value) {
  std::size_t used = 0;
  long long frames = 0;
  try {
    if (!value.empty() && value[0] >= '0' && value[0] <= '9') frames = std::stoll(value, &used);
  } catch (const std::out_of_range&) {
    throw UsageError("--frames: \"" + value + "\" is too large");
  }
  if (used == 0 || used != value.size() || frames < 1) {
    throw UsageError("--frames: \"" + value + "\" is not a positive whole number");
  }
  return frames;
}

void RequirePictures(const std::string& option) {
  if (!kScreenshots) throw UsageError(option + ": pictures are not available in this build");
}

int ParseScale(const std::string& value) {
  if (value.size() == 1 && value[0] >= '0' + frontends::kMinPictureScale &&
      value[0] <= '0' + frontends::kMaxPictureScale) {
    return value[0] - '0';
  }
  throw UsageError("--scale: \"" + value + "\" is not a whole number from " +
                   std::to_string(frontends::kMinPictureScale) + " to " +
                   std::to_string(frontends::kMaxPictureScale));
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> value;
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    const bool known = name == "--help" || name == "--version" || name == "--adapter" ||
                       name == "--keys" || name == "--frames" || name == "--screenshot" ||
                       name == "--text" || name == "--trace" || name == "--workdir" ||
                       name == "--record" || name == "--scale" || name == "--run";
    if (!known) {
      if (name.starts_with("-")) throw UsageError("unknown option " + name);
      throw UsageError("unexpected argument \"" + name + "\"");
    }
    for (const std::string& earlier : seen) {
      if (earlier == name) throw UsageError("option " + name + " given more than once");
    }
    seen.push_back(name);
    // A bare --help or --version never gets here: main answers it first.
    if (name == "--help" || name == "--version") throw UsageError(name + " takes no value");
    if (!value) {
      if (i + 1 >= argc) throw UsageError("option " + name + " needs a value");
      value = argv[++i];
    }
    if (value->empty()) throw UsageError("option " + name + " needs a non-empty value");
    if (name == "--adapter") {
      options.adapter = ParseAdapter(*value);
    } else if (name == "--run") {
      try {
        options.run = frontends::ReadRunArgument(*value);
      } catch (const frontends::RunLinkError& error) {
        throw UsageError(std::string("--run: ") + error.what());
      }
    } else if (name == "--keys") {
      try {
        options.keys = frontends::ParseKeyScript(*value);
      } catch (const frontends::KeyScriptError& error) {
        throw UsageError(std::string("--keys: ") + error.what());
      }
    } else if (name == "--frames") {
      options.frames = ParseFrames(*value);
    } else if (name == "--scale") {
      RequirePictures(name);
      options.scale = ParseScale(*value);
    } else if (name == "--screenshot") {
      RequirePictures(name);
      options.screenshot = *value;
    } else if (name == "--record") {
      RequirePictures(name);
      options.record = *value;
    } else if (name == "--text") {
      options.text = *value;
    } else if (name == "--trace") {
      options.trace = *value;
    } else {
      std::error_code error;
      if (!std::filesystem::is_directory(*value, error)) {
        throw UsageError("--workdir: \"" + *value + "\" is not a folder");
      }
      options.workdir = std::filesystem::absolute(*value);
    }
  }
  if (options.scale && !options.screenshot && !options.record) {
    throw UsageError("--scale needs --screenshot or --record");
  }
  for (const char* own : {"--adapter", "--workdir"}) {
    if (options.run && std::find(seen.begin(), seen.end(), own) != seen.end()) {
      throw UsageError(std::string("--run brings its own adapter and video.dat: ") + own +
                       " cannot be given with it");
    }
  }
  if (options.run) {
    // The run's keys first, then those of --keys.
    std::vector<frontends::KeyScriptEvent> keys = frontends::ParseKeyScript(options.run->keys);
    keys.insert(keys.end(), options.keys.begin(), options.keys.end());
    options.keys = std::move(keys);
    options.adapter = options.run->adapter;
  }
  return options;
}

// The per-frame CSV. Rows are written as frames end; write errors surface at Close.
class TraceFile {
 public:
  explicit TraceFile(const std::filesystem::path& file)
      : name_(file), out_(file, platform::ExistingName::Follow) {
    if (out_.error() != 0) {
      throw frontends::OutputError(platform::WriteFailureMessage(name_, out_.error()));
    }
    out_.Write(
        "frame,stepCount,idleIterations,aTheta1,aOmega1,aTheta2,aOmega2,bTheta1,bOmega1,bTheta2,"
        "bOmega2\n");
  }

  void Row(std::int64_t frame, std::int64_t idleIterations) {
    const simulation::PendulumState& a = simulation::state.trajectoryA;
    const simulation::PendulumState& b = simulation::state.trajectoryB;
    // %.9g: every float comes back exactly when the row is read.
    char row[256];
    const int length = std::snprintf(
        row, sizeof row,
        "%" PRId64 ",%" PRId32 ",%" PRId64 ",%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", frame,
        simulation::state.stepCount, idleIterations, a.theta1, a.omega1, a.theta2, a.omega2,
        b.theta1, b.omega1, b.theta2, b.omega2);
    out_.Write(std::string_view(row, static_cast<std::size_t>(length)));
  }

  void Close() { frontends::CommitOutput(out_, name_); }

 private:
  std::filesystem::path name_;
  platform::AtomicFile out_;
};

void WriteText(const std::filesystem::path& file, const std::string& text) {
  platform::AtomicFile out(file, platform::ExistingName::Follow);
  out.Write(text);
  frontends::CommitOutput(out, file);
}

#ifndef ONDREVI2_NO_SCREENSHOTS
// The screen at the stop in its own pixels, or as the 4:3 picture of `scale`.
void WriteScreenshot(const std::filesystem::path& file, std::optional<int> scale) {
  if (!scale) {
    frontends::WriteScreenPng(platform::screen, file);
    return;
  }
  frontends::Picture picture;
  frontends::ScalePicture(platform::screen, *scale, picture);
  frontends::WritePicturePng(picture, file);
}
#endif

void Report(std::string_view message) {
  std::cerr << kProgram << ": " << message << '\n';
}

const char* StopLine(program::RunEnd end) {
  switch (end) {
    case program::RunEnd::Ended:
      return "ended";
    case program::RunEnd::KeysUsedUp:
      return "keys used up";
    case program::RunEnd::FrameLimit:
      return "frame limit";
  }
  return "ended";
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = app::PrintInfoAsked(argc, argv, kProgram, kUsage)) return *status;
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& error) {
    Report(error.what());
    std::cerr << "Try '" << kProgram << " --help'.\n";
    return 2;
  }
  // From here on SIGINT and SIGTERM end the run at its next poll as "E" would, so the outputs
  // are written and no file is left half done.
  frontends::CatchEndSignals();
  frontends::AdoptHostFileModeMask();
  std::optional<frontends::ReplayFolder> replayFolder;
  try {
    if (options.run) replayFolder.emplace(*options.run);
  } catch (const frontends::RunLinkError& error) {
    Report(error.what());
    return 1;
  }
  frontends::HeadlessBackend headless(std::move(options.keys), options.frames.has_value());
  platform::Backend* backend = &headless;
#ifndef ONDREVI2_NO_SCREENSHOTS
  std::optional<frontends::RunRecorder> recorder;
#endif
  std::optional<TraceFile> trace;
  try {
#ifndef ONDREVI2_NO_SCREENSHOTS
    if (options.record) {
      recorder.emplace(headless, *options.record, options.scale.value_or(1));
      backend = &*recorder;
    }
#endif
    if (options.trace) trace.emplace(*options.trace);
  } catch (const frontends::OutputError& error) {
    Report(error.what());
    return 1;
  }

  program::RunOptions run;
  run.adapter = platform::Offers(options.adapter);
  run.workFolder = replayFolder ? std::optional(replayFolder->Path()) : options.workdir;
  run.frameLimit = options.frames;
  if (trace) {
    run.frameEnded = [&trace](std::int64_t frame, std::int64_t idleIterations) {
      trace->Row(frame, idleIterations);
    };
  }
  const program::RunOutcome outcome = program::Run(*backend, run);
  if (outcome.closeError) {
    Report("closing the text file failed: " +
           std::string(platform::ErrorMessage(*outcome.closeError)));
  }
  std::cerr << StopLine(outcome.end) << '\n';

  int status = 0;
  const auto output = [&status](auto&& write) {
    try {
      write();
    } catch (const frontends::OutputError& error) {
      Report(error.what());
      status = 1;
    }
  };
  if (trace) output([&] { trace->Close(); });
#ifndef ONDREVI2_NO_SCREENSHOTS
  if (recorder) output([&] { recorder->Finish(platform::screen); });
  if (options.screenshot) output([&] { WriteScreenshot(*options.screenshot, options.scale); });
#endif
  if (options.text)
    output([&] { WriteText(*options.text, frontends::ScreenText(platform::screen)); });
  return status;
}
