#include "frontends/headless/run_recorder.h"

#include <algorithm>
#include <utility>

#include "frontends/captures/scaled_picture.h"
#include "frontends/common/output_error.h"

namespace frontends {
namespace {

// One refresh interval of a 60 Hz display.
constexpr RecordingTime kRefreshInterval{1200};
// A wait held longer than a day (an idle count of a script's own choosing) is recorded as a day.
constexpr std::uint64_t kLongestWaitPolls = 24 * 60 * 60 * 60;

}  // namespace

RunRecorder::RunRecorder(HeadlessBackend& inner, const std::filesystem::path& file, int scale)
    : inner_(inner), scale_(scale), file_(file) {
  out_.emplace(file, platform::ExistingName::Follow);
  recording_ = std::make_unique<GifRecording>(*out_, file, 640 * scale, 480 * scale);
}

std::string RunRecorder::PollKey(const platform::ScreenState& shown, bool waiting) {
  if (!shownAny_ || shown.generation != shownGeneration_) Show(shown);
  lastPollWaited_ = waiting;
  std::string key;
  try {
    key = inner_.PollKey(shown, waiting);
  } catch (const platform::StopRun&) {
    Pass(waiting);
    throw;
  }
  Pass(waiting);
  return key;
}

void RunRecorder::Pass(bool waiting) {
  const std::uint64_t polls =
      waiting ? std::min(inner_.IdlePollsOfLastPoll(), kLongestWaitPolls) : 1;
  now_ += kRefreshInterval * static_cast<std::int64_t>(polls);
}

void RunRecorder::Idle(std::int64_t iterations) {
  inner_.Idle(iterations);
  now_ += RecordingTime(std::max<std::int64_t>(iterations, 0));
}

void RunRecorder::Finish(const platform::ScreenState& shown) {
  if (!shownAny_ || shown.generation != shownGeneration_) Show(shown);
  if (recording_ != nullptr) {
    try {
      recording_->Finish(std::max(now_, lastShown_ + kRefreshInterval),
                         lastPollWaited_ ? RecordingEnd::Waiting : RecordingEnd::Running);
      recording_.reset();
      CommitOutput(*out_, file_);
    } catch (const OutputError& error) {
      failure_ = error;
    }
  }
  recording_.reset();
  out_.reset();
  if (failure_) throw *failure_;
}

void RunRecorder::Show(const platform::ScreenState& shown) {
  shownAny_ = true;
  shownGeneration_ = shown.generation;
  lastShown_ = now_;
  if (recording_ == nullptr) return;
  try {
    Picture picture;
    ScalePicture(shown, scale_, picture);
    recording_->Add(std::move(picture), now_);
  } catch (const OutputError& error) {
    // The run goes on; the recording is given up and its file removed at once.
    failure_ = error;
    recording_.reset();
    out_.reset();
  }
}

}  // namespace frontends
