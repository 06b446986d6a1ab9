// What the page reads of the program's run: at its animation frames, a view of doubles in the
// module's memory (the measure's numbers and a ring of the latest frames' points), so that
// drawing the plot costs the program nothing; on request, the run's trace.
//
// The view, kViewHeader doubles and then kRingPoints points of three doubles each (seconds,
// separation, PointMark): point i of the run's page, counted from 0, is at ring slot
// i % kRingPoints. Numbers that are not there yet are NaN.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "measure/run_measure.h"
#include "measure/trace_rows.h"

namespace measure {

// The header's slots.
enum ViewSlot {
  kPointsWritten,  // points written since the page started, over all its runs
  kRingSize,
  kLyapunov,     // the growth line's slope, per second: this pair's parting rate over the fit
  kUncertainty,  // its standard error
  kIntercept,    // its natural logarithm of the separation at time 0
  kFitFrom,      // seconds
  kFitTo,
  kHorizon,
  kMaxSeparation,
  kStep,                 // the step size, seconds
  kLengthRatio,          // length 2 over length 1
  kThreshold,            // the separation of the horizon
  kTraceRows,            // rows the trace holds now
  kTraceRowsKept,        // the most it keeps
  kExponent,             // the pendulum's largest Lyapunov exponent along trajectoryA, per second
  kExponentUncertainty,  // its standard error from block averages
  kViewHeader = 16,
};

inline constexpr int kRingPoints = 4096;
// About five hours at 60 frames a second (50 MB); later frames are not kept.
inline constexpr std::int64_t kTraceRowLimit = std::int64_t{1} << 20;

class PageFeed {
 public:
  PageFeed();

  // A new run of the program: its trace and its measure begin afresh.
  void BeginRun();
  // The run's frame hooks.
  void FrameDrawn(std::int64_t frame);
  void FrameEnded(std::int64_t frame, std::int64_t idleIterations);

  const double* View() const { return view_.data(); }

  // The trace as the run stands now: the rows of the frames ended, and the frame under way
  // as it would end if the run stopped here (its idle 0), as the headless program's trace of
  // a run stopped there holds it; at most kTraceRowLimit rows.
  std::int64_t TraceRows() const;
  // Rows [from, from + count) of that, the header line before row 0.
  std::string TraceText(std::int64_t from, std::int64_t count) const;

 private:
  void UpdateHeader();

  RunMeasure measure_;
  std::deque<TraceRow> rows_;
  bool underWay_ = false;
  std::int64_t frameUnderWay_ = 0;
  std::int64_t pointsWritten_ = 0;
  std::array<double, kViewHeader + 3 * kRingPoints> view_{};
};

}  // namespace measure
