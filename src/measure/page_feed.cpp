/*
 * Turns each drawn frame into a point in the view's ring, refreshes the numbers in front of it,
 * and stores a trace row when the frame ends. Between a frame's drawing and its end the trace
 * counts one row more, which is not stored but captured from the live state whenever the text is
 * asked for.
 */
#include "measure/page_feed.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "simulation/separation.h"
#include "simulation/state.h"

namespace measure {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

double Or(std::optional<double> value) {
  return value.value_or(kNone);
}

}  // namespace

PageFeed::PageFeed() {
  BeginRun();
}

// The point count and the ring carry over from run to run, so a reader of the view sees the count
// only grow.
void PageFeed::BeginRun() {
  measure_ = RunMeasure{};
  rows_.clear();
  underWay_ = false;
  UpdateHeader();
}

void PageFeed::FrameDrawn(std::int64_t frame) {
  measure_.FrameDrawn();
  underWay_ = true;
  frameUnderWay_ = frame;
  const SeparationPoint& point = measure_.Latest();
  // Once the ring is full the oldest point is overwritten: point 4097 goes to slot 1, at index 16
  // + 3 = 19 of the view.
  double* slot = view_.data() + kViewHeader + 3 * (pointsWritten_ % kRingPoints);
  slot[0] = point.seconds;
  slot[1] = point.separation;
  slot[2] = static_cast<double>(point.mark);
  ++pointsWritten_;
  UpdateHeader();
}

void PageFeed::FrameEnded(std::int64_t frame, std::int64_t idleIterations) {
  measure_.FrameEnded();
  // Cleared before TraceRows is asked below, or the frame would count twice, as ended and as under
  // way.
  underWay_ = false;
  if (static_cast<std::int64_t>(rows_.size()) < kTraceRowLimit) {
    rows_.push_back(CaptureTraceRow(frame, idleIterations));
  }
  view_[kTraceRows] = static_cast<double>(TraceRows());
}

std::int64_t PageFeed::TraceRows() const {
  const auto ended = static_cast<std::int64_t>(rows_.size());
  return std::min(ended + (underWay_ ? 1 : 0), kTraceRowLimit);
}

std::string PageFeed::TraceText(std::int64_t from, std::int64_t count) const {
  std::string text;
  // Only a request from row 0 carries the header, so the texts of consecutive ranges join into one
  // trace.
  if (from == 0) text = kTraceHeader;
  const std::int64_t end = std::min(from + count, TraceRows());
  const auto ended = static_cast<std::int64_t>(rows_.size());
  for (std::int64_t row = std::max<std::int64_t>(from, 0); row < end; ++row) {
    AppendTraceRow(text, row < ended ? rows_[static_cast<std::size_t>(row)]
                                     : CaptureTraceRow(frameUnderWay_, 0));
  }
  return text;
}

void PageFeed::UpdateHeader() {
  const simulation::SimulationState& sim = simulation::state;
  const SeparationGrowth& growth = measure_.Growth();
  const std::optional<GrowthLine> line = growth.Line();
  view_[kPointsWritten] = static_cast<double>(pointsWritten_);
  view_[kRingSize] = kRingPoints;
  view_[kLyapunov] = line ? line->slope : kNone;
  view_[kUncertainty] = line ? Or(line->uncertainty) : kNone;
  view_[kIntercept] = line ? line->intercept : kNone;
  view_[kFitFrom] = line ? line->fromSeconds : kNone;
  view_[kFitTo] = line ? line->toSeconds : kNone;
  view_[kHorizon] = Or(growth.HorizonSeconds());
  view_[kMaxSeparation] = growth.MaxSeparation();
  view_[kStep] = sim.parameters.stepSize;
  view_[kLengthRatio] = sim.parameters.length2 / sim.parameters.length1;
  view_[kThreshold] = simulation::kPartedSeparation;
  view_[kTraceRows] = static_cast<double>(TraceRows());
  view_[kTraceRowsKept] = static_cast<double>(kTraceRowLimit);
  const std::optional<ExponentEstimate> exponent = measure_.Exponent().Estimate();
  view_[kExponent] = exponent ? exponent->perSecond : kNone;
  view_[kExponentUncertainty] = exponent ? exponent->uncertainty : kNone;
}

}  // namespace measure
