/*
 * Fills animation components from template and scene descriptions. Registration ties a type name
 * to a reader, which passes the description's fields to the component and applies the enabled
 * state last, after the values that enabling relies on.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Template.h"

#include <string>
#include <vector>

namespace engine {

namespace {

template <class T>
void ReadEnabled(T& component, const FieldReader& f) {
  // Without the key the component keeps its current state.
  if (!f.Has("enabled")) return;
  bool value = true;
  f.Get("enabled", value);
  component.SetEnabled(value);
}

void ReadAnimator(Animator& a, const FieldReader& f) {
  // A missing controller file is one log line from Resources and an animator that stands still.
  if (const std::string path = f.ResourcePath("controller"); !path.empty()) a.SetController(AnimatorController::Load(path));
  f.Get("applyRootMotion", a.applyRootMotion);
  f.Get("speed", a.speed);
  f.Get("keepAnimatorStateOnDisable", a.keepAnimatorStateOnDisable);
  ReadEnabled(a, f);
}

void ReadAnimation(Animation& a, const FieldReader& f) {
  std::vector<std::string> clips;
  f.Get("clips", clips);
  // A clip that does not load is skipped. The others are keyed by their own name, not their path,
  // and "clip" must match that name.
  for (const std::string& path : clips)
    if (auto clip = AnimationClip::Load(path)) a.AddClip(std::move(clip));
  f.Get("clip", a.clip);
  f.Get("playAutomatically", a.playAutomatically);
  ReadEnabled(a, f);
}

}  // namespace

void RegisterAnimComponents() {
  ComponentRegistry::Register<Animator>("Animator", ReadAnimator);
  ComponentRegistry::Register<Animation>("Animation", ReadAnimation);
}

}  // namespace engine
