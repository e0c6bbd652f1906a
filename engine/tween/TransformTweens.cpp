/*
 * Builds tweens that read and write a Transform through small getter and setter closures. The
 * public functions choose the world or local property and pass it to a shared builder, which fills
 * a tween taken from TweenManager, hands it back with Add and returns a handle targeting the
 * transform. Start values aren't read here for rotations and shakes: their Startup does that.
 * Jumps combine three single-axis tweens in a sequence, and DOLookAtAgain can re-aim an existing
 * tween instead of building one.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/RotationTween.h"
#include "engine/tween/SegmentsTween.h"
#include "engine/tween/Shake.h"
#include "engine/tween/ValueTween.h"

#include <memory>

namespace engine {

namespace {

using Vec3Getter = std::function<glm::vec3()>;
using Vec3Setter = std::function<void(glm::vec3)>;

// These closures hold the transform by reference, so it must outlive every call to them. The
// tween's target, set by the builders below, ties the two lifetimes together.
Vec3Getter PositionGetter(Transform& t) { return [&t] { return t.position(); }; }
Vec3Setter PositionSetter(Transform& t) { return [&t](glm::vec3 v) { t.SetPosition(v); }; }
Vec3Getter LocalPositionGetter(Transform& t) { return [&t] { return t.localPosition(); }; }
Vec3Setter LocalPositionSetter(Transform& t) { return [&t](glm::vec3 v) { t.SetLocalPosition(v); }; }

// Besides filling `handle`, returns the tween itself, because Jump needs its start value and
// progress later. The manager owns the tween; the returned pointer must not be deleted.
ValueTween<glm::vec3>* NewVec3Tween(Vec3Getter getter, Vec3Setter setter, glm::vec3 endValue, float duration,
                                     AxisConstraint axis, bool snapping, TweenHandle& handle) {
  auto tween = TweenManager::Instance().Make<ValueTween<glm::vec3>>();
  tween->getter = std::move(getter);
  tween->setter = std::move(setter);
  tween->endValue = endValue;
  tween->duration = duration;
  tween->axis = axis;
  tween->snapping = snapping;
  // Taken before the move below, which leaves `tween` empty.
  ValueTween<glm::vec3>* raw = tween.get();
  handle = TweenHandle(TweenManager::Instance().Add(std::move(tween)));
  return raw;
}

TweenHandle Vec3Tween(Transform& target, Vec3Getter getter, Vec3Setter setter, glm::vec3 endValue, float duration,
                      bool snapping) {
  TweenHandle handle;
  NewVec3Tween(std::move(getter), std::move(setter), endValue, duration, AxisConstraint::None, snapping, handle);
  return handle.SetTarget(&target);
}

// Splits the motion by axis so that each part can have its own ease and loops while all write the
// same vector. The getter and setter are copied into each tween and once more into the height
// callback.
SequenceHandle Jump(Transform& target, const Vec3Getter& getter, const Vec3Setter& setter, glm::vec3 endValue,
                    float jumpPower, int numJumps, float duration, bool snapping) {
  // Also keeps the division by numJumps * 2 below from dividing by zero.
  if (numJumps < 1) numJumps = 1;

  // Y: up by jumpPower and back, once per jump.
  TweenHandle yHandle;
  // One leg is half a hop: 2 jumps over 1 second make 4 legs of 0.25 each.
  ValueTween<glm::vec3>* y = NewVec3Tween(getter, setter, {0.0f, jumpPower, 0.0f},
                                          duration / static_cast<float>(numJumps * 2), AxisConstraint::Y, snapping,
                                          yHandle);
  // Relative, so jumpPower is measured from the start height. The even number of yoyo loops ends
  // with a downward leg, back at that height.
  yHandle.SetEase(Ease::OutQuad).SetRelative().SetLoops(numJumps * 2, LoopType::Yoyo);

  TweenHandle xHandle;
  NewVec3Tween(getter, setter, {endValue.x, 0.0f, 0.0f}, duration, AxisConstraint::X, snapping, xHandle);
  xHandle.SetEase(Ease::Linear);
  TweenHandle zHandle;
  NewVec3Tween(getter, setter, {0.0f, 0.0f, endValue.z}, duration, AxisConstraint::Z, snapping, zHandle);
  zHandle.SetEase(Ease::Linear);

  SequenceHandle sequence = DOTween::Sequence();
  // Join uses the place of the last insert, so all three tweens start together and span the same
  // duration.
  sequence.Append(xHandle).Join(zHandle).Join(yHandle);
  sequence.SetTarget(&target).SetEase(DOTween::defaultEaseType);

  // The rise from the start height to the end height rides on top of the hops. The start
  // height is the Y tween's own start value, so completing before any update ends right too.
  struct Offset {
    bool set = false;
    float value = 0.0f;
  };
  // Shared, so that copies of the callback see the same cached rise and it can be changed from a
  // lambda that isn't mutable.
  auto offset = std::make_shared<Offset>();
  const float endY = endValue.y;
  yHandle.OnUpdate([y, getter, setter, endY, offset] {
    // The rise is worked out on the first update and then kept, since the Y tween's start value
    // isn't known while the jump is being built. Start height 2 and end height 5 give a rise of 3.
    if (!offset->set) {
      offset->set = true;
      offset->value = endY - y->startValue.y;
    }
    glm::vec3 position = getter();
    // Adds to the height the Y tween has just written; without that fresh write the rise would
    // pile up from update to update. At progress 0.5 OutQuad gives 0.75, so a rise of 3 adds 2.25.
    position.y += DOTween::EasedValue(0.0f, offset->value, y->ElapsedPercentage(), Ease::OutQuad);
    setter(position);
  });
  return sequence;
}

// Only the end angles are stored here; the start and the change are filled in by
// RotationTween::Startup, which also applies `mode`.
TweenHandle Rotate(Transform& target, std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                   glm::vec3 endEuler, float duration, RotateMode mode) {
  auto tween = TweenManager::Instance().Make<RotationTween>();
  tween->getter = std::move(getter);
  tween->setter = std::move(setter);
  tween->endEuler = endEuler;
  tween->duration = duration;
  tween->mode = mode;
  return TweenHandle(TweenManager::Instance().Add(std::move(tween))).SetTarget(&target);
}

// The whole random path is drawn now, at creation, as offsets. The start value is added only at
// startup, so the shake is centred on wherever the property stands then.
TweenHandle Shake(Transform& target, Vec3Getter getter, Vec3Setter setter, float duration, glm::vec3 strength,
                  int vibrato, float randomness, bool vectorBased, bool snapping, bool fadeOut) {
  auto tween = TweenManager::Instance().Make<SegmentsTween>();
  ShakePath path{std::move(tween->points), std::move(tween->durations)};  // reuses the buffers
  MakeShakePath(path, duration, strength, vibrato, randomness, /*ignoreZAxis=*/false, vectorBased, fadeOut);
  tween->getter = std::move(getter);
  tween->setter = std::move(setter);
  // Moved back after filling, so the tween keeps the storage it lent to the path.
  tween->points = std::move(path.points);
  tween->durations = std::move(path.durations);
  tween->snapping = snapping;
  // The segments sum to the duration up to rounding; the shake itself lasts exactly that.
  tween->duration = duration;
  return TweenHandle(TweenManager::Instance().Add(std::move(tween))).SetTarget(&target);
}

Vec3Getter LocalEulerGetter(Transform& t) { return [&t] { return t.localEulerAngles(); }; }
// The shake blends plain Euler vectors, and each result becomes a quaternion only when written.
// The matching getter supplies the start angles.
Vec3Setter LocalEulerSetter(Transform& t) { return [&t](glm::vec3 v) { t.SetLocalRotation(EulerToQuat(v)); }; }
Vec3Getter LocalScaleGetter(Transform& t) { return [&t] { return t.localScale(); }; }
Vec3Setter LocalScaleSetter(Transform& t) { return [&t](glm::vec3 v) { t.SetLocalScale(v); }; }

}  // namespace

TweenHandle DOMove(Transform& transform, glm::vec3 endValue, float duration, bool snapping) {
  return Vec3Tween(transform, PositionGetter(transform), PositionSetter(transform), endValue, duration, snapping);
}

TweenHandle DOLocalMove(Transform& transform, glm::vec3 endValue, float duration, bool snapping) {
  return Vec3Tween(transform, LocalPositionGetter(transform), LocalPositionSetter(transform), endValue, duration,
                   snapping);
}

// World-space jump; endValue is an absolute position, while jumpPower is a height.
SequenceHandle DOJump(Transform& transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration,
                      bool snapping) {
  return Jump(transform, PositionGetter(transform), PositionSetter(transform), endValue, jumpPower, numJumps,
              duration, snapping);
}

SequenceHandle DOLocalJump(Transform& transform, glm::vec3 endValue, float jumpPower, int numJumps, float duration,
                           bool snapping) {
  return Jump(transform, LocalPositionGetter(transform), LocalPositionSetter(transform), endValue, jumpPower,
              numJumps, duration, snapping);
}

// Turns the world rotation; DOLocalRotate does the same relative to the parent.
TweenHandle DORotate(Transform& transform, glm::vec3 endEulerDegrees, float duration, RotateMode mode) {
  return Rotate(
      transform, [&transform] { return transform.rotation(); },
      [&transform](glm::quat q) { transform.SetRotation(q); }, endEulerDegrees, duration, mode);
}

TweenHandle DOLocalRotate(Transform& transform, glm::vec3 endEulerDegrees, float duration, RotateMode mode) {
  return Rotate(
      transform, [&transform] { return transform.localRotation(); },
      [&transform](glm::quat q) { transform.SetLocalRotation(q); }, endEulerDegrees, duration, mode);
}

// Sets no end angles: Startup computes them from lookFrom and lookTowards, so moving the transform
// before then still gives the right facing.
TweenHandle DOLookAt(Transform& transform, glm::vec3 towards, float duration, AxisConstraint axisConstraint,
                     glm::vec3 up) {
  auto tween = TweenManager::Instance().Make<RotationTween>();
  tween->getter = [&transform] { return transform.rotation(); };
  tween->setter = [&transform](glm::quat q) { transform.SetRotation(q); };
  tween->duration = duration;
  tween->isLookAt = true;
  tween->lookFrom = [&transform] { return transform.position(); };
  tween->lookTowards = towards;
  tween->lookAxis = axisConstraint;
  tween->lookUp = up;
  return TweenHandle(TweenManager::Instance().Add(std::move(tween))).SetTarget(&transform);
}

TweenHandle DOLookAtAgain(const TweenHandle& running, Transform& transform, glm::vec3 towards, float duration,
                          AxisConstraint axisConstraint, glm::vec3 up) {
  auto* look = dynamic_cast<RotationTween*>(TweenManager::Instance().Find(running.id()));
  // The cast also yields null when the id finds no tween. A nested look-at isn't reused, as its
  // timing belongs to the parent sequence.
  if (!look || !look->isLookAt || look->target != &transform || look->sequenceParent) {
    running.Kill();
    return DOLookAt(transform, towards, duration, axisConstraint, up);
  }
  // The new aim is in place before the restart, so the next startup computes its end angles from
  // it.
  look->lookTowards = towards;
  look->lookAxis = axisConstraint;
  look->lookUp = up;
  look->duration = duration;
  RestartTween(*look);
  return running;
}

TweenHandle DOScale(Transform& transform, glm::vec3 endValue, float duration) {
  return Vec3Tween(transform, LocalScaleGetter(transform), LocalScaleSetter(transform), endValue, duration, false);
}

// Uniform scale: the one value is used for all three axes.
TweenHandle DOScale(Transform& transform, float endValue, float duration) {
  return DOScale(transform, glm::vec3(endValue), duration);
}

// The strength is spread over a vector only to fit the shared builder; with vectorBased false it
// serves as the magnitude and no axis is clamped.
TweenHandle DOShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return Shake(transform, LocalPositionGetter(transform), LocalPositionSetter(transform), duration,
               glm::vec3(strength), vibrato, randomness, false, snapping, fadeOut);
}

// With vectorBased true each axis is clamped to its strength before rescaling, so (1, 0, 0) shakes
// along X alone.
TweenHandle DOShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return Shake(transform, LocalPositionGetter(transform), LocalPositionSetter(transform), duration, strength,
               vibrato, randomness, true, snapping, fadeOut);
}

// The strength is in degrees, added to the local Euler angles.
TweenHandle DOShakeRotation(Transform& transform, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Shake(transform, LocalEulerGetter(transform), LocalEulerSetter(transform), duration, glm::vec3(strength),
               vibrato, randomness, false, false, fadeOut);
}

TweenHandle DOShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Shake(transform, LocalEulerGetter(transform), LocalEulerSetter(transform), duration, strength, vibrato,
               randomness, true, false, fadeOut);
}

// Offsets are added to the scale, not multiplied: a scale of 2 with an offset of 0.5 becomes 2.5.
TweenHandle DOShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Shake(transform, LocalScaleGetter(transform), LocalScaleSetter(transform), duration, glm::vec3(strength),
               vibrato, randomness, false, false, fadeOut);
}

TweenHandle DOShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return Shake(transform, LocalScaleGetter(transform), LocalScaleSetter(transform), duration, strength, vibrato,
               randomness, true, false, fadeOut);
}

}  // namespace engine
