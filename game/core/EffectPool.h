#pragma once
// EffectPool: copies of one short-lived effect template (hit sparks) kept for reuse, so a blow
// builds nothing once the fight has warmed up.
//
//   EffectPool::Spawn(*matter->HitEff, position, rotation);   // instead of Instantiate
//
// The first spawns build copies from the template as Instantiate would (scene roots); each
// copy lives as long as the template's AutoDestroy time says (its AutoDestroy's delayed destroy
// is stopped, so it never destroys a pooled copy), is then deactivated and waits for a later spawn, which
// places it and activates it again. Waking again replays its particle systems as a new copy
// does (OnEnable plays them), drawing the same random numbers in the same order. One pool per
// template and scene, made on first use; it goes with its scene and takes its copies along.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

class EffectPool : public engine::Behaviour {
 public:
  /// A copy of `effect` at the pose, awake; nullptr when the template cannot be built.
  static engine::GameObject* Spawn(const engine::Template& effect, const glm::vec3& position,
                                   const glm::quat& rotation);

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

  /// Copies built so far (awake or waiting).
  int copyCount() const { return static_cast<int>(copies_.size()); }

 private:
  struct Copy {
    engine::Ref<engine::GameObject> object;
    double until = 0.0;  // game time at which it is put away
  };
  engine::GameObject* Take(const glm::vec3& position, const glm::quat& rotation);

  const engine::Template* effect_ = nullptr;
  float lifetime_ = 0.0f;
  std::vector<Copy> copies_;
};
