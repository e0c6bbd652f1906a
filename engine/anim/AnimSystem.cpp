#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine::anim {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, bool ticking) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  if (ticking) {
    *it = nullptr;
  } else {
    list.erase(it);
  }
}

}  // namespace

AnimSystem& AnimSystem::Instance() {
  static AnimSystem* system = [] {
    auto* s = new AnimSystem();
    Engine::RegisterSystem(s);
    return s;
  }();
  return *system;
}

void AnimSystem::Add(Animator* animator) { AddOnce(animators_, animator); }
void AnimSystem::Remove(Animator* animator) { RemoveFrom(animators_, animator, ticking_); }
void AnimSystem::Add(Animation* animation) { AddOnce(animations_, animation); }
void AnimSystem::Remove(Animation* animation) { RemoveFrom(animations_, animation, ticking_); }

void AnimSystem::Tick(float dt) {
  ticking_ = true;
  // Snapshot counts: whatever is enabled during the tick starts next frame.
  const std::size_t animatorCount = animators_.size();
  for (std::size_t i = 0; i < animatorCount; ++i)
    if (Animator* a = animators_[i]; a && a->isActiveAndEnabled()) a->Evaluate(dt);
  const std::size_t animationCount = animations_.size();
  for (std::size_t i = 0; i < animationCount; ++i)
    if (Animation* a = animations_[i]; a && a->isActiveAndEnabled()) a->Advance(dt);
  ticking_ = false;
  std::erase(animators_, nullptr);
  std::erase(animations_, nullptr);
}

void AnimSystem::OnObjectDestroyed(Object& object) {
  if (auto* animator = dynamic_cast<Animator*>(&object)) Remove(animator);
  if (auto* animation = dynamic_cast<Animation*>(&object)) Remove(animation);
}

void AnimSystem::Reset() {
  animators_.clear();
  animations_.clear();
}

}  // namespace engine::anim
