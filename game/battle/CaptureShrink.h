#pragma once
// CaptureShrink: shows a caught monster going into the box. The capture takes the monster off
// the field at once; Show leaves in its place a copy of its body made of the same coloured
// shapes (no collider, no agent, no fight), which shrinks to nothing while it flies to the box
// over 250 ms, and then removes itself.
//
// It only shows things: nothing of the game reads the copy.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
}
class Monster;

class CaptureShrink : public engine::Behaviour {
 public:
  static constexpr float kTime = 0.25f;

  /// Leaves the shrinking copy of `monster`'s body ("Body"), heading for `box` (where the
  /// monster stood when there is none). Returns the copy, or nullptr when it has no body.
  static CaptureShrink* Show(Monster& monster, engine::Transform* box);

  engine::Ref<engine::Transform> target;
  glm::vec3 from{0.0f};
  glm::vec3 startScale{1.0f};

  void LateUpdate() override;

  float elapsed() const { return elapsed_; }

 private:
  float elapsed_ = 0.0f;
};
