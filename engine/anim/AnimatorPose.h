#pragma once
// The pose an animator writes: the values of a clip's curves at a time, alone or blended with
// another clip's during a cross-fade. Every property the animator has animated once is written
// every frame: a clip that leaves it alone gives it its rest value (the value it had before the
// animator first wrote it), so a part the incoming state leaves alone eases back to where it
// started during a fade, and goes back there at an instant switch. Internal to engine/anim.
#include "engine/anim/AnimatorController.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::anim {

struct PoseValue {
  std::string path;  // "" for the animated object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  glm::vec3 value{0.0f};
};

/// The values of `clip`'s curves at `time` seconds of clip time.
std::vector<PoseValue> SamplePose(const MotionClip& clip, float time);

class PoseWriter {
 public:
  /// Writes `pose` onto `root` and the children its paths name (missing children are skipped).
  void Write(Transform& root, const std::vector<PoseValue>& pose);
  /// Writes the blend of `from` and `to` at weight `w` (0: from, 1: to). Euler angles blend as
  /// rotations (the shorter way), positions and scales linearly.
  void WriteBlend(Transform& root, const std::vector<PoseValue>& from, const std::vector<PoseValue>& to, float w);

 private:
  /// The property's rest value, recorded from `target` the first time it is asked for.
  glm::vec3 Rest(const Transform& target, const std::string& path, AnimatedProperty property);
  std::vector<PoseValue> rest_;
};

}  // namespace engine::anim
