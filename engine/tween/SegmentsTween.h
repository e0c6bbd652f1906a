#pragma once
// A tween through a list of points, one segment after another, each with its own
// duration (the shakes). The points are offsets: at startup they are added to the start
// value, and each segment runs linearly from the previous point to its own, landing on
// it exactly (so a shake whose last point is zero ends exactly where it started).
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

class SegmentsTween final : public Tween {
 public:
  std::function<glm::vec3()> getter;
  std::function<void(glm::vec3)> setter;
  std::vector<glm::vec3> points;
  std::vector<float> durations;
  bool snapping = false;

  /// The point and segment buffers, for reuse by TweenManager::Make (emptied, capacity kept).
  struct Buffers {
    std::vector<glm::vec3> points, starts, ends;
    std::vector<float> durations;
  };
  Buffers TakeBuffers();
  void GiveBuffers(Buffers buffers);

  bool Startup() override;
  bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                  UpdateMode mode) override;

 private:
  std::vector<glm::vec3> starts_;
  std::vector<glm::vec3> ends_;
};

}  // namespace engine
