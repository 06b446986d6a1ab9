#include "frontends/captures/capture_thread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "frontends/captures/gif_recording.h"
#include "frontends/captures/scaled_picture.h"
#include "frontends/captures/screen_png.h"
#include "frontends/common/output_error.h"
#include "platform/atomic_file.h"

namespace frontends {
namespace {

void Report(const std::string& message) {
  std::fprintf(stderr, "ondrevi2: %s\n", message.c_str());
}

std::filesystem::path Numbered(const std::filesystem::path& folder, const std::string& stem,
                               int number, const std::string& extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return folder / (stem + "-" + digits + extension);
}

// The highest N of the files STEM-N.EXTENSION in `folder`, 0 when there is none.
int HighestNumber(const std::filesystem::path& folder, const std::string& stem,
                  const std::string& extension) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(stem + "-") || !name.ends_with(extension)) continue;
    const std::string digits =
        name.substr(stem.size() + 1, name.size() - stem.size() - 1 - extension.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

// A file about to be written as the next free number of its kind.
class NumberedFile {
 public:
  NumberedFile(const std::filesystem::path& folder, const std::string& stem,
               const std::string& extension)
      : folder_(folder), stem_(stem), extension_(extension) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
      throw OutputError("cannot make the folder " + folder_.string() + ": " + error.message());
    }
    number_ = HighestNumber(folder_, stem_, extension_) + 1;
    out_.emplace(Name(), platform::ExistingName::Replace);
    RequireWritable(*out_, Name());
  }

  std::filesystem::path Name() const { return Numbered(folder_, stem_, number_, extension_); }
  platform::AtomicFile& Out() { return *out_; }

  // Puts the written file in place under its number, or the next free one if another file
  // took it meanwhile; reports where.
  void Commit() {
    int error = 0;
    while ((error = out_->CommitNew(Name())) == EEXIST) ++number_;
    if (error != 0) throw OutputError(platform::WriteFailureMessage(Name(), error));
    Report("wrote " + Name().string());
  }

 private:
  std::filesystem::path folder_;
  std::string stem_;
  std::string extension_;
  int number_ = 0;
  std::optional<platform::AtomicFile> out_;
};

}  // namespace

// What the thread holds: the recording being written, if any.
class CaptureThread::Worker {
 public:
  Worker(const std::filesystem::path& folder, int scale) : folder_(folder), scale_(scale) {}

  // Raises OutputError; the recording (if the job was one of its) is given up then.
  void Do(const Job& job) {
    switch (job.kind) {
      case Kind::Screenshot: {
        NumberedFile png(folder_, "screenshot", ".png");
        EncodePicturePng(PictureOf(*job.screen), png.Out(), png.Name());
        png.Commit();
        break;
      }
      case Kind::Run: {
        NumberedFile run(folder_, "run", ".txt");
        run.Out().Write(job.text);
        RequireWritable(run.Out(), run.Name());
        run.Commit();
        break;
      }
      case Kind::Start:
        gif_.reset();
        file_.reset();
        file_.emplace(folder_, "recording", ".gif");
        gif_ =
            std::make_unique<GifRecording>(file_->Out(), file_->Name(), 640 * scale_, 480 * scale_);
        gif_->Add(PictureOf(*job.screen), RecordingTime(0));
        break;
      case Kind::Shown:
        if (gif_ != nullptr) gif_->Add(PictureOf(*job.screen), Since(job));
        break;
      case Kind::Stop:
        if (gif_ != nullptr) {
          gif_->Finish(Since(job));
          gif_.reset();
          file_->Commit();
        }
        file_.reset();
        break;
    }
  }

  // After a failure of a recording's job: nothing more of it is written, its file is gone.
  void GiveUpRecording() {
    gif_.reset();
    file_.reset();
  }

 private:
  Picture PictureOf(const platform::ScreenState& shown) const {
    Picture picture;
    ScalePicture(shown, scale_, picture);
    return picture;
  }
  static RecordingTime Since(const Job& job) {
    return std::chrono::duration_cast<RecordingTime>(job.at);
  }

  std::filesystem::path folder_;
  int scale_;
  std::optional<NumberedFile> file_;
  std::unique_ptr<GifRecording> gif_;
};

CaptureThread::CaptureThread(std::filesystem::path folder, int scale)
    : folder_(std::move(folder)), scale_(scale), thread_([this] { Work(); }) {}

CaptureThread::~CaptureThread() {
  if (recording_) StopRecording(Clock::now());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void CaptureThread::Screenshot(const platform::ScreenState& shown) {
  Ask(Kind::Screenshot, &shown, Clock::now());
}

void CaptureThread::SaveRun(std::string text) {
  Queue({Kind::Run, recordingNumber_, std::nullopt, Clock::duration::zero(), std::move(text)});
}

void CaptureThread::StartRecording(const platform::ScreenState& shown, Clock::time_point now) {
  if (Recording()) return;
  if (recording_) StopRecording(now);  // the one that failed
  recording_ = true;
  ++recordingNumber_;
  recordingStart_ = now;
  Ask(Kind::Start, &shown, now);
}

void CaptureThread::Shown(const platform::ScreenState& shown, Clock::time_point now) {
  if (Recording()) Ask(Kind::Shown, &shown, now);
}

void CaptureThread::StopRecording(Clock::time_point now) {
  if (!recording_) return;
  Ask(Kind::Stop, nullptr, now);
  recording_ = false;
}

void CaptureThread::Ask(Kind kind, const platform::ScreenState* shown, Clock::time_point now) {
  Job job{kind, recordingNumber_, std::nullopt, now - recordingStart_, std::string()};
  if (shown != nullptr) job.screen = *shown;
  Queue(std::move(job));
}

void CaptureThread::Queue(Job job) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < kMostWaiting; });
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void CaptureThread::Work() {
  Worker worker(folder_, scale_);
  for (;;) {
    std::optional<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    changed_.notify_all();
    try {
      worker.Do(*job);
    } catch (const OutputError& error) {
      Report(error.what());
      if (job->kind != Kind::Screenshot && job->kind != Kind::Run) {
        worker.GiveUpRecording();
        failedRecording_ = job->recording;
      }
    }
  }
}

}  // namespace frontends
