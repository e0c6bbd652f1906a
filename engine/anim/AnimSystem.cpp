/*
 * Keeps the lists of components to step and advances them by the frame's time. Components add
 * themselves on enabling and leave on disabling or destruction. A tick steps animators before
 * animations, then settles removals made meanwhile.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine::anim {

namespace {

// A component listed twice would be stepped twice a frame and run at double speed.
template <class T>
void AddOnce(DeferredList<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.Add(item);
}

}  // namespace

AnimSystem& AnimSystem::Instance() { return Engine::System<AnimSystem>(); }

void AnimSystem::Add(Animator* animator) { AddOnce(animators_, animator); }
void AnimSystem::Remove(Animator* animator) { animators_.Remove(animator); }
void AnimSystem::Add(Animation* animation) { AddOnce(animations_, animation); }
void AnimSystem::Remove(Animation* animation) { animations_.Remove(animation); }

void AnimSystem::Tick(float dt) {
  {
    // Both lists are held for the whole tick: an animation event may remove either kind.
    // Whatever is enabled during the tick starts next frame.
    auto animatorsWalk = animators_.Walk();
    auto animationsWalk = animations_.Walk();
    animators_.ForEach([dt](Animator& a) {
      // Checked at each step, since an earlier component's event may have switched this one off.
      if (a.isActiveAndEnabled()) a.Evaluate(dt);
    });
    animations_.ForEach([dt](Animation& a) {
      if (a.isActiveAndEnabled()) a.Advance(dt);
    });
  }
  // The block above has ended both walks by now, so removed entries can be dropped.
  animators_.Flush();
  animations_.Flush();
}

void AnimSystem::OnObjectDestroyed(Object& object) {
  if (auto* animator = dynamic_cast<Animator*>(&object)) Remove(animator);
  if (auto* animation = dynamic_cast<Animation*>(&object)) Remove(animation);
}

void AnimSystem::Reset() {
  animators_.Clear();
  animations_.Clear();
  animators_.Flush();
  animations_.Flush();
}

}  // namespace engine::anim
