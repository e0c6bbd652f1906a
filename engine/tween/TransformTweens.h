#pragma once
// Tween shortcuts for transforms, as in the familiar library. Each one targets the
// transform, so DOTween::Kill(&transform) stops it and destroying the object ends it
// silently. Angles are Euler degrees in the engine's order.
//
// Shakes run on the local pose and end where they started (see Shake.h for the path).
// The float strength shakes on all three axes; the vector strength limits each axis.
#include "engine/tween/DOTween.h"

#include <glm/glm.hpp>

namespace engine {

class Transform;

TweenHandle DOMove(Transform& transform, glm::vec3 endValue, float duration, bool snapping = false);
TweenHandle DOLocalMove(Transform& transform, glm::vec3 endValue, float duration, bool snapping = false);

/// Jumps `numJumps` times (at least 1) with apex `jumpPower` above the straight line to
/// `endValue`: a sequence whose X and Z run linearly, whose Y goes up and down with OutQuad
/// and whose own default ease warps the whole jump.
SequenceHandle DOJump(Transform& transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration,
                      bool snapping = false);
SequenceHandle DOLocalJump(Transform& transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration,
                           bool snapping = false);

TweenHandle DORotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration,
                          RotateMode mode = RotateMode::Fast);
/// Turns to face `towards` as seen from where the transform is when the tween starts.
TweenHandle DOLookAt(Transform& transform, glm::vec3 towards, float duration,
                     AxisConstraint axisConstraint = AxisConstraint::None, glm::vec3 up = {0.0f, 1.0f, 0.0f});
/// The same turn as killing `running` and calling DOLookAt again, without making a tween:
/// when `running` is a live look-at of `transform`, it faces `towards` instead and starts
/// over (start rotation read again at its next update, time from zero, its settings and
/// callbacks kept; no OnKill fires). Otherwise `running` is killed and a new DOLookAt made.
/// For code that re-aims every step, e.g. a fighter turning to its target.
TweenHandle DOLookAtAgain(const TweenHandle& running, Transform& transform, glm::vec3 towards, float duration,
                          AxisConstraint axisConstraint = AxisConstraint::None, glm::vec3 up = {0.0f, 1.0f, 0.0f});

TweenHandle DOScale(Transform& transform, glm::vec3 endValue, float duration);
TweenHandle DOScale(Transform& transform, float endValue, float duration);

TweenHandle DOShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
