/*
 * Turns a rotation through Euler degrees. Startup reads the start once and settles changeEuler;
 * ApplyTween then uses only startEuler and changeEuler, so endEuler no longer matters. A look-at
 * derives its end during Startup, from where its source stands then.
 */
#include "engine/tween/RotationTween.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {

// The shortest signed turn from 0 to `degrees`, in [-180, 180].
float ShortestTurn(float degrees) {
  // fmod keeps the sign, so one correction is enough: 350 becomes -10 and -270 becomes 90.
  float turn = std::fmod(degrees, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  return turn;
}

}  // namespace

bool RotationTween::Startup() {
  glm::quat start{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 from{0.0f};
  if (ApplyGuarded([&] {
        start = getter();
        if (isLookAt) from = lookFrom();
      }))
    return false;
  startEuler = QuatToEuler(start);

  if (isLookAt) {
    glm::vec3 towards = lookTowards - from;
    if (lookAxis == AxisConstraint::X) towards.x = 0.0f;
    if (lookAxis == AxisConstraint::Y) towards.y = 0.0f;
    if (lookAxis == AxisConstraint::Z) towards.z = 0.0f;
    // Looking at one's own position keeps the current rotation.
    endEuler = glm::dot(towards, towards) < 1e-12f ? startEuler : QuatToEuler(LookRotation(towards, lookUp));
  }

  if (isRelative) {
    // A relative end is itself the change and isn't shortened, so 720 makes two full turns.
    changeEuler = endEuler;
    endEuler = startEuler + changeEuler;
  } else {
    changeEuler = endEuler - startEuler;
    // From 350 to 10 the raw change of -340 becomes 20.
    if (mode == RotateMode::Fast)
      for (int i = 0; i < 3; ++i) changeEuler[i] = ShortestTurn(changeEuler[i]);
  }
  return true;
}

bool RotationTween::ApplyTween(float, int, int, bool useInversePosition, UpdateMode) {
  glm::vec3 from = startEuler;
  if (loopType == LoopType::Incremental)
    from += changeEuler * static_cast<float>(LoopsBeforePosition());
  const float eased = EasedLoopFraction(useInversePosition);
  return ApplyGuarded([&] { setter(EulerToQuat(from + changeEuler * eased)); });
}

}  // namespace engine
