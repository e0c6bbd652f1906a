#pragma once
// Steps every enabled Animator and Animation once per frame in FramePhase::Animators (after
// Update, the routines, the tweens and the navigation agents, before LateUpdate), in the order
// they were enabled. Internal to engine/anim.
#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {
class Animator;
class Animation;
}  // namespace engine

namespace engine::anim {

class AnimSystem final : public EngineSystem {
 public:
  static AnimSystem& Instance();

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(Animation* animation);
  void Remove(Animation* animation);

  void Tick(float dt) override;
  void OnObjectDestroyed(Object& object) override;
  void Reset() override;

 private:
  AnimSystem() : EngineSystem(FramePhase::Animators) {}
  // nullptr holes while a tick walks the lists (handlers may disable or destroy objects).
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  bool ticking_ = false;
};

}  // namespace engine::anim
