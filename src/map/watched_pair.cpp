/*
 * Steps one pair in lanes 0 and 1 and keeps its outcome, set once, apart from the end of its run.
 * Each Step advances the lanes a frame, looks for a failure first, and asks the watch only while
 * there is no outcome yet.
 */
#include "map/watched_pair.h"

#include "simulation/model.h"

namespace map {

WatchedPair::WatchedPair(const MapSettings& settings, const CellStart& start)
    : start_(start),
      sizes_(StepSizesFor(settings.stepSize)),
      limit_(FrameLimit(settings)),
      watch_(settings.until, start, limit_) {
  const std::optional<simulation::ModelCoefficients> coefficients =
      RestartCoefficients(start, settings.stepSize);
  // The other lanes carry the program's quiet start: stepped alongside, never looked at.
  simulation::ModelCoefficients quiet;
  simulation::FillCoefficients(ParametersOf(CellStart{}, settings.stepSize), quiet);
  for (int a = 2; a < kLanes; a += 2) PlacePair(lanes_, a, CellStart{}, quiet);
  if (!coefficients) {
    // Without coefficients the first pair takes the quiet start, so the angle accessors still read
    // lanes that have been set.
    PlacePair(lanes_, 0, CellStart{}, quiet);
    outcome_ = FailedAt(0);
    ended_ = true;
    return;
  }
  PlacePair(lanes_, 0, start, *coefficients);
}

bool WatchedPair::Step() {
  if (ended_) return false;
  StepLanes(lanes_, sizes_);
  ++frame_;
  if (lanes_.failed[0] || lanes_.failed[1]) {
    ended_ = true;
    // An outcome that came earlier stands; a later failure only ends the run.
    if (!outcome_) outcome_ = FailedAt(frame_);
    return true;
  }
  if (!outcome_) {
    outcome_ = watch_.After(lanes_, 0);
    if (outcome_ && IsFailure(*outcome_)) ended_ = true;
  }
  if (frame_ >= limit_) ended_ = true;
  return true;
}

std::optional<float> WatchedPair::Separation() const {
  return PairSeparation(lanes_, 0, start_.length2);
}

}  // namespace map
