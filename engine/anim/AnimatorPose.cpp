/*
 * Samples a clip's curves into path, property and value entries, and writes one such list, or a
 * blend of two, onto a transform hierarchy. PoseWriter keeps the only lasting state, a list of
 * rest values that grows when a property is first met. Write goes through WriteBlend, so plain
 * playback and cross-fades share one route. A writer must stay with one root, since rest values
 * are keyed by path and property, not by object.
 */
#include "engine/anim/AnimatorPose.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

Transform* Target(Transform& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

glm::vec3 Current(const Transform& t, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::LocalPosition: return t.localPosition();
    case AnimatedProperty::LocalScale: return t.localScale();
    case AnimatedProperty::LocalEulerAngles: return t.localEulerAngles();
  }
  return glm::vec3(0.0f);
}

void Set(Transform& t, AnimatedProperty property, const glm::vec3& value) {
  switch (property) {
    case AnimatedProperty::LocalPosition: t.SetLocalPosition(value); break;
    case AnimatedProperty::LocalScale: t.SetLocalScale(value); break;
    case AnimatedProperty::LocalEulerAngles: t.SetLocalEulerAngles(value); break;
  }
}

const PoseValue* Find(const std::vector<PoseValue>& pose, const std::string& path, AnimatedProperty property) {
  for (const PoseValue& v : pose)
    if (v.property == property && v.path == path) return &v;
  return nullptr;
}

}  // namespace

std::vector<PoseValue> SamplePose(const MotionClip& clip, float time) {
  std::vector<PoseValue> pose;
  if (clip.curves.empty()) return pose;
  // With a duration of 1.0, time 2.25 samples a looping clip at 0.25 and any other at 1.0.
  // Negative times become 0 in both cases.
  const float t = clip.loop ? std::fmod(std::max(time, 0.0f), clip.duration) : std::clamp(time, 0.0f, clip.duration);
  pose.reserve(clip.curves.size());
  for (const AnimationCurve3& curve : clip.curves) pose.push_back({curve.path, curve.property, curve.Evaluate(t)});
  return pose;
}

glm::vec3 PoseWriter::Rest(const Transform& target, const std::string& path, AnimatedProperty property) {
  // A known value is returned without reading the target, which may already hold an animated value
  // by now.
  if (const PoseValue* known = Find(rest_, path, property)) return known->value;
  rest_.push_back({path, property, Current(target, property)});
  return rest_.back().value;
}

void PoseWriter::Write(Transform& root, const std::vector<PoseValue>& pose) { WriteBlend(root, pose, pose, 1.0f); }

void PoseWriter::WriteBlend(Transform& root, const std::vector<PoseValue>& from, const std::vector<PoseValue>& to,
                            float w) {
  // Rest values are recorded before the first write of a property.
  for (const std::vector<PoseValue>* pose : {&from, &to})
    for (const PoseValue& v : *pose)
      if (Transform* target = Target(root, v.path)) Rest(*target, v.path, v.property);
  // Every property the animator has ever animated is written: what neither clip animates goes
  // back to its rest value, so a part let go of by an instant switch does not stay put.
  for (const PoseValue& rest : rest_) {
    Transform* target = Target(root, rest.path);
    if (!target) continue;
    const PoseValue* a = Find(from, rest.path, rest.property);
    const PoseValue* b = Find(to, rest.path, rest.property);
    // A side that does not animate the property contributes its rest value: from 4 to a rest of 2
    // at weight 0.5 gives 3.
    const glm::vec3 va = a ? a->value : rest.value;
    const glm::vec3 vb = b ? b->value : rest.value;
    // At full weight the target value is set directly, so Euler angles are written as sampled,
    // without a detour through quaternions.
    if (w >= 1.0f) {
      Set(*target, rest.property, vb);
    } else if (rest.property == AnimatedProperty::LocalEulerAngles) {
      target->SetLocalRotation(glm::slerp(EulerToQuat(va), EulerToQuat(vb), w));
    } else {
      Set(*target, rest.property, glm::mix(va, vb, w));
    }
  }
}

}  // namespace engine::anim
