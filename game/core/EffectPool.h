#pragma once
// EffectPool: copies of effect templates kept for reuse, so that an effect shown again and
// again (the spark of every blow) is built once and afterwards only moved and woken.
//
//   GameSet::instance().effects.Spawn(matter->HitEff, position, rotation);
//
// A copy is pooled when its root has an AutoDestroy: when its time is up the AutoDestroy hands
// it back (Park) instead of destroying it. A parked copy is inactive and waits in the
// persistent scene, outside the active scene's objects. Spawn takes the copy of the template
// parked last, or instantiates one when none waits; a template without AutoDestroy on its
// root is instantiated every time and never comes back.
//
// A reused copy is what a new copy would be, to the rest of the game: it becomes the active
// scene's last root, its components run after everything made before it, it takes the
// instance ids a new copy would take (ids seed the monsters' looks), and it wakes
// (OnEnable) in the same order as a new copy's components, so an effect that draws random
// numbers when it starts draws the same ones. Its fields keep the template's values as long as
// nobody changes them; a copy that something else destroyed is simply forgotten.
//
// Each copy holds a plain pointer back to its pool. The pool's destructor destroys the parked
// copies and clears the pointers of the ones still out, which are then destroyed when their
// time is up. Main thread only.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

class EffectPool {
 public:
  EffectPool() = default;
  ~EffectPool();
  EffectPool(const EffectPool&) = delete;
  EffectPool& operator=(const EffectPool&) = delete;

  /// A woken copy of `effect` at the root of the active scene with this world pose; nullptr
  /// when `effect` is empty. Throws what Instantiate throws (bad data).
  engine::GameObject* Spawn(const std::shared_ptr<engine::Template>& effect, const glm::vec3& position,
                            const glm::quat& rotation);
  /// Takes back `copy`, one of this pool's copies whose time is up: it is deactivated and
  /// parked. A copy that is no longer a root (something reparented it) is destroyed instead.
  void Park(engine::GameObject& copy);

  /// Copies of `effect` waiting to be reused.
  int ParkedCount(const engine::Template& effect) const;

 private:
  struct Shelf {
    std::shared_ptr<engine::Template> effect;
    std::vector<engine::Ref<engine::GameObject>> parked;  // taken from the back
    std::vector<engine::Ref<engine::GameObject>> copies;  // every live copy made, parked or out
  };
  Shelf& ShelfOf(const std::shared_ptr<engine::Template>& effect);

  std::vector<Shelf> shelves_;
};
