/*
 * Writes screenshots, shared runs and GIF recordings on a thread of its own. The public methods
 * only put jobs in the queue; Work takes them in order and passes them to an Encoder, which lives
 * on that thread and alone holds the open recording. Results go out through the reports, and a
 * failed recording is marked by its number in failedRecording_. Since one queue carries
 * everything, a recording's start, pictures and stop are handled in the order they were asked for.
 */
#include "frontends/captures/capture_thread.h"

#include <memory>
#include <optional>
#include <utility>

#include "frontends/captures/gif_recording.h"
#include "frontends/captures/numbered_file.h"
#include "frontends/captures/scaled_picture.h"
#include "frontends/captures/screen_png.h"
#include "frontends/common/output_error.h"

namespace frontends {

// What the thread holds: the recording being written, if any.
class CaptureThread::Encoder {
 public:
  Encoder(const std::filesystem::path& folder, int scale, const CaptureReports& reports)
      : folder_(folder), scale_(scale), reports_(reports) {}

  // Raises OutputError; the recording (if the job was one of its) is given up then.
  void Do(const Job& job) {
    switch (job.kind) {
      case Kind::Screenshot: {
        // The file is committed only after the encoding has gone through, so an OutputError on the
        // way skips both the commit and the report of success.
        NumberedFile png(folder_, "screenshot", ".png");
        EncodePicturePng(PictureOf(*job.screen), png.Out(), png.Name());
        reports_.written(png.Commit());
        break;
      }
      case Kind::Run: {
        NumberedFile run(folder_, "run", ".txt");
        run.Out().Write(job.text);
        reports_.written(run.Commit());
        break;
      }
      case Kind::Start:
        // The recording writes through the file's output, so it has to go before the file does. A
        // recording still open here is dropped without a commit.
        gif_.reset();
        file_.reset();
        file_.emplace(folder_, "recording", ".gif");
        // At a scale of 2 the recording is 1280 x 960, as the pictures are.
        gif_ =
            std::make_unique<GifRecording>(file_->Out(), file_->Name(), 640 * scale_, 480 * scale_);
        gif_->Add(PictureOf(*job.screen), RecordingTime(0));
        break;
      case Kind::Shown:
        // Pictures may still be queued when their recording fails. GiveUpRecording has emptied
        // gif_ by then, so they are passed over.
        if (gif_ != nullptr) gif_->Add(PictureOf(*job.screen), Since(job));
        break;
      case Kind::Stop:
        // After a failure there is nothing to finish, and the recording is not reported as
        // written.
        if (gif_ != nullptr) {
          // Finish writes the end through the file, so it has to come before the commit.
          gif_->Finish(Since(job), job.end);
          gif_.reset();
          reports_.written(file_->Commit());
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
  // The job's time is already counted from the recording's start and not from the clock's; only
  // the unit changes here.
  static RecordingTime Since(const Job& job) {
    return std::chrono::duration_cast<RecordingTime>(job.at);
  }

  std::filesystem::path folder_;
  int scale_;
  // Only a reference: the reports belong to the CaptureThread, whose destructor joins the thread,
  // and with it ends this object, before they go.
  const CaptureReports& reports_;
  std::optional<NumberedFile> file_;
  std::unique_ptr<GifRecording> gif_;
};

// Work starts at once and reads the folder, scale, reports and queue, so thread_ must be the last
// of them to be initialised. The order of declaration in the class decides that, not the order of
// this list.
CaptureThread::CaptureThread(std::filesystem::path folder, int scale, CaptureReports reports)
    : folder_(std::move(folder)),
      scale_(scale),
      reports_(std::move(reports)),
      thread_([this] { Work(); }) {}

// An open recording is finished and not lost. Close lets Work leave its loop once the queued jobs
// are done; without it join would wait for ever.
CaptureThread::~CaptureThread() {
  if (recording_) StopRecording(Clock::now(), RecordingEnd::Running);
  jobs_.Close();
  thread_.join();
}

void CaptureThread::Screenshot(const platform::ScreenState& shown) {
  Ask(Kind::Screenshot, shown, Clock::now());
}

void CaptureThread::SaveRun(std::string text) {
  jobs_.Push({Kind::Run, recordingNumber_, std::nullopt, Clock::duration::zero(), std::move(text),
              RecordingEnd::Running});
}

void CaptureThread::StartRecording(const platform::ScreenState& shown, Clock::time_point now) {
  // Recording() and recording_ differ after a failure: recording_ stays true until a stop, so the
  // failed recording is closed first and its stop job finds nothing to write.
  if (Recording()) return;
  if (recording_) StopRecording(now, RecordingEnd::Running);  // the one that failed
  recording_ = true;
  // Raised before the start job is queued, so that the job carries the new number and a late
  // failure of the old recording is not taken for one of this.
  ++recordingNumber_;
  recordingStart_ = now;
  Ask(Kind::Start, shown, now);
}

void CaptureThread::Shown(const platform::ScreenState& shown, Clock::time_point now) {
  if (Recording()) Ask(Kind::Shown, shown, now);
}

void CaptureThread::StopRecording(Clock::time_point now, RecordingEnd how) {
  // Tests recording_ and not Recording(), so that a recording that failed can be closed too.
  if (!recording_) return;
  jobs_.Push(
      {Kind::Stop, recordingNumber_, std::nullopt, now - recordingStart_, std::string(), how});
  recording_ = false;
}

void CaptureThread::Ask(Kind kind, const platform::ScreenState& shown, Clock::time_point now) {
  // The time since the recording's start means something for a recording's jobs only; the Encoder
  // does not read it for a screenshot.
  jobs_.Push(
      {kind, recordingNumber_, shown, now - recordingStart_, std::string(), RecordingEnd::Running});
}

void CaptureThread::Work() {
  Encoder encoder(folder_, scale_, reports_);
  while (std::optional<Job> job = jobs_.Pop()) {
    try {
      encoder.Do(*job);
    } catch (const OutputError& error) {
      // Told before the recording counts as stopped, so that whoever sees it stopped has been
      // told why.
      const CaptureKind kind = job->kind == Kind::Screenshot ? CaptureKind::Screenshot
                               : job->kind == Kind::Run      ? CaptureKind::Run
                                                             : CaptureKind::Recording;
      reports_.failed(kind, error);
      // A failed screenshot or run leaves an open recording going.
      if (kind == CaptureKind::Recording) {
        encoder.GiveUpRecording();
        // The number comes from the job, since the caller may have started another recording while
        // this one was queued.
        failedRecording_ = job->recording;
      }
    }
  }
}

}  // namespace frontends
