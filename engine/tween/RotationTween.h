#pragma once
// A turn through Euler angles (degrees): the start is read from the rotation at startup,
// the end is given (or, for a look-at, computed then from the target point), and each
// update sets the rotation from start + change * ease.
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine {

class RotationTween final : public Tween {
 public:
  std::function<glm::quat()> getter;
  std::function<void(glm::quat)> setter;
  glm::vec3 startEuler{0.0f};
  glm::vec3 endEuler{0.0f};
  glm::vec3 changeEuler{0.0f};
  RotateMode mode = RotateMode::Fast;

  // Look-at turns: the end rotation faces `lookTowards` from where `lookFrom` is at startup.
  bool isLookAt = false;
  std::function<glm::vec3()> lookFrom;
  glm::vec3 lookTowards{0.0f};
  AxisConstraint lookAxis = AxisConstraint::None;
  glm::vec3 lookUp{0.0f, 1.0f, 0.0f};

  bool Startup() override;
  bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                  UpdateMode mode) override;
};

}  // namespace engine
