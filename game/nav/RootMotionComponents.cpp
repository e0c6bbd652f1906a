/*
 * Registers the two navigation components and fills the agent's settings from template fields.
 * ReadAgent goes through the setters, so derived state such as the parameter hash follows the
 * value.
 */
#include "game/nav/RootMotionComponents.h"

#include "engine/core/Template.h"
#include "game/nav/RootMotionNav.h"
#include "game/nav/RootMotionNavMeshAgent.h"

namespace {

void ReadAgent(RootMotionNavMeshAgent& a, const engine::FieldReader& f) {
  auto read = [&](const char* name, auto setter) {
    // An absent field must not reach the setter, or the 0 below would replace the component's own
    // default, for example 0.8 for the approach distance.
    if (!f.Has(name)) return;
    float value = 0.0f;
    f.Get(name, value);
    (a.*setter)(value);
  };
  if (f.Has("_animationLocomotionParam")) {
    std::string name;
    f.Get("_animationLocomotionParam", name);
    a.SetAnimationLocomotionParam(name);
  }
  read("_animationStandingValue", &RootMotionNavMeshAgent::SetAnimationStandingValue);
  read("_animationMovingValue", &RootMotionNavMeshAgent::SetAnimationMovingValue);
  read("_animationMovingMinValue", &RootMotionNavMeshAgent::SetAnimationMovingMinValue);
  read("_animationLocomotionValueDampTime", &RootMotionNavMeshAgent::SetAnimationLocomotionValueDampTime);
  read("_maxNavMeshSampleDistance", &RootMotionNavMeshAgent::SetMaxNavMeshSampleDistance);
  read("_approachDistance", &RootMotionNavMeshAgent::SetApproachDistance);
  if (f.Has("_navMeshAreaMask")) {
    // Starts as -1, the component's default mask, with all bits set.
    std::int32_t mask = -1;
    f.Get("_navMeshAreaMask", mask);
    a.SetNavMeshAreaMask(mask);
  }
  f.Get("isLife", a.isLife);
  // The settings arrive as an edit in the scene editor would: keep them consistent.
  if (a.AnimationMovingMinValue() < a.AnimationStandingValue()) a.SetAnimationMovingMinValue(a.AnimationStandingValue());
}

}  // namespace

void RegisterRootMotionComponents() {
  engine::ComponentRegistry::Register<RootMotionNavMeshAgent>("RootMotionNavMeshAgent", ReadAgent);
  engine::ComponentRegistry::Register<RootMotionNav>("RootMotionNav");
}
