/*
 * Plays a list of offsets as consecutive straight segments. Startup turns the offsets into
 * absolute starts_ and ends_; ApplyTween finds the segment under the current time and writes its
 * blend. The points and durations must have equal length, since one index serves both.
 */
#include "engine/tween/SegmentsTween.h"

#include <cmath>

namespace engine {

SegmentsTween::Buffers SegmentsTween::TakeBuffers() {
  return {std::move(points), std::move(starts_), std::move(ends_), std::move(durations)};
}

void SegmentsTween::GiveBuffers(Buffers buffers) {
  points = std::move(buffers.points);
  starts_ = std::move(buffers.starts);
  ends_ = std::move(buffers.ends);
  durations = std::move(buffers.durations);
  // Clearing drops the old elements but keeps the capacity for the next fill.
  points.clear();
  starts_.clear();
  ends_.clear();
  durations.clear();
}

bool SegmentsTween::Startup() {
  if (points.empty()) return false;
  glm::vec3 start(0.0f);
  if (ApplyGuarded([&] { start = getter(); })) return false;
  starts_.resize(points.size());
  ends_.resize(points.size());
  glm::vec3 previous = start;
  for (std::size_t i = 0; i < points.size(); ++i) {
    starts_[i] = previous;
    // Offsets count from the start value, not from the previous point: start 5 with offsets 2, -1,
    // 0 gives ends 7, 4, 5.
    ends_[i] = points[i] + start;
    previous = ends_[i];
  }
  ease = Ease::Linear;  // each segment is linear, whatever ease was asked for
  return true;
}

bool SegmentsTween::ApplyTween(float, int, int, bool useInversePosition, UpdateMode) {
  const float elapsed = useInversePosition ? duration - position : position;

  // The segment that holds `elapsed`. The end of the tween is the end of the last segment,
  // whatever rounding did to the sum of the segment durations.
  std::size_t index = points.size() - 1;
  float segmentElapsed = durations[index];
  float segmentStart = 0.0f;
  for (std::size_t i = 0; i < points.size() && elapsed < duration; ++i) {
    // With durations 1 and 3, an elapsed time of 2 lands in the second segment at 1.
    if (elapsed <= segmentStart + durations[i]) {
      index = i;
      segmentElapsed = elapsed - segmentStart;
      break;
    }
    segmentStart += durations[i];
  }

  glm::vec3 increment(0.0f);
  if (loopType == LoopType::Incremental) {
    // Each finished loop adds the net move, which is zero when the last offset is zero.
    increment = (ends_.back() - starts_.front()) * static_cast<float>(LoopsBeforePosition());
  }
  const float eased = EaseEvaluate(ease, segmentElapsed, durations[index], easeOvershoot, easePeriod);
  glm::vec3 value = glm::mix(starts_[index], ends_[index], eased) + increment;
  if (snapping)
    for (int i = 0; i < 3; ++i) value[i] = std::nearbyint(value[i]);
  return ApplyGuarded([&] { setter(value); });
}

}  // namespace engine
