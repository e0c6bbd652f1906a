#pragma once
// Steps every enabled Animator and Animation once per frame in FramePhase::Animators (after
// Update, the routines, the tweens and the navigation agents, before LateUpdate), in the order
// they were enabled. Internal to engine/anim.
#include "engine/base/DeferredList.h"
#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {
class Engine;
class Animator;
class Animation;
}  // namespace engine

namespace engine::anim {

class AnimSystem final : public EngineSystem {
 public:
  /// The engine instance's system, made on first use; freed by Engine::Shutdown.
  static AnimSystem& Instance();

  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(Animation* animation);
  void Remove(Animation* animation);

  void Tick(float dt) override;
  void OnObjectDestroyed(Object& object) override;
  void Reset() override;

 private:
  friend class engine::Engine;
  AnimSystem() : EngineSystem(FramePhase::Animators) {}
  // nullptr holes while a tick walks the lists (handlers may disable or destroy objects).
  // Walked by Tick; a removal during it is flushed at its end.
  DeferredList<Animator*> animators_;
  DeferredList<Animation*> animations_;
};

}  // namespace engine::anim
