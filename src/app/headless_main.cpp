// ondrevi2-headless: the program on the headless backend, typed at by a key script, with the
// screen, its text, a per-frame trace and a report of the run written out for tests,
// benchmarks and lessons.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/info_options.h"
#include "frontends/captures/scaled_picture.h"
#include "frontends/common/file_mode_mask.h"
#include "frontends/common/output_error.h"
#include "frontends/common/run_start.h"
#include "frontends/common/screen_text.h"
#include "frontends/headless/end_signals.h"
#include "frontends/headless/headless_backend.h"
#include "frontends/headless/headless_options.h"
#include "measure/run_measure.h"
#include "measure/run_report.h"
#include "measure/trace_rows.h"
#include "platform/adapters.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "program/run.h"

#ifndef ONDREVI2_NO_SCREENSHOTS
#include "frontends/captures/screen_png.h"
#include "frontends/headless/run_recorder.h"
#endif

namespace {

constexpr std::string_view kProgram = "ondrevi2-headless";

// An output opened before the run, so that a path that cannot be written stops the run before
// it starts; written as frames end or at the stop, errors surfacing at Close.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& file)
      : name_(file), out_(file, platform::ExistingName::Follow) {
    frontends::RequireWritable(out_, name_);
  }

  void Write(std::string_view bytes) { out_.Write(bytes); }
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
  if (const auto status = app::PrintInfoAsked(argc, argv, kProgram, frontends::HeadlessUsage())) {
    return *status;
  }
  frontends::HeadlessOptions options;
  try {
    options = frontends::ParseHeadlessOptions(argc, argv);
  } catch (const frontends::UsageError& error) {
    Report(error.what());
    std::cerr << "Try '" << kProgram << " --help'.\n";
    return 2;
  }
  // From here on SIGINT, SIGTERM and SIGHUP end the run at its next poll as "E" would, so the
  // outputs are written and no file is left half done.
  frontends::CatchEndSignals();
  frontends::AdoptHostFileModeMask();
  // A shared run starts from a video.dat of its own, made from its link.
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
  std::optional<OutputFile> trace;
  std::optional<OutputFile> report;
  try {
#ifndef ONDREVI2_NO_SCREENSHOTS
    if (options.record) {
      recorder.emplace(headless, *options.record, options.scale.value_or(1));
      backend = &*recorder;
    }
#endif
    if (options.trace) {
      trace.emplace(*options.trace);
      trace->Write(measure::kTraceHeader);
    }
    if (options.report) report.emplace(*options.report);
  } catch (const frontends::OutputError& error) {
    Report(error.what());
    return 1;
  }

  program::RunOptions run;
  run.adapter = platform::Offers(options.adapter);
  run.workFolder = replayFolder ? std::optional(replayFolder->Path()) : options.workdir;
  run.frameLimit = options.frames;
  measure::RunMeasure measured;
  std::string row;
  if (report) run.frameDrawn = [&measured](std::int64_t) { measured.FrameDrawn(); };
  if (trace || report) {
    run.frameEnded = [&](std::int64_t frame, std::int64_t idleIterations) {
      if (report) measured.FrameEnded();
      if (!trace) return;
      row.clear();
      measure::AppendTraceRow(row, measure::CaptureTraceRow(frame, idleIterations));
      trace->Write(row);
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
  if (report) {
    output([&] {
      report->Write(measure::RunReport(measured, outcome.frames));
      report->Close();
    });
  }
#ifndef ONDREVI2_NO_SCREENSHOTS
  if (recorder) output([&] { recorder->Finish(platform::screen); });
  if (options.screenshot) output([&] { WriteScreenshot(*options.screenshot, options.scale); });
#endif
  if (options.text)
    output([&] { WriteText(*options.text, frontends::ScreenText(platform::screen)); });
  return status;
}
