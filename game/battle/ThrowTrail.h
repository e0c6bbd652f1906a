#pragma once
// ThrowTrail: a short trail behind a flying box. While the box is thrown and flies (its rigid
// body no longer kinematic) the trail shows where it was over the last `length` frames as dots
// in the box's band colour lightened (so a green trail still reads on grass), the newest large and nearly opaque, the oldest small and faint.
// In the hand, and once the box flies back, no dot shows. The dots are plain shapes at the
// scene root (no collider) and go with the box.
//
//   { "type": "ThrowTrail", "box": {"ref": ""} }
//
// It only shows things: nothing of the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
class Box;

class ThrowTrail : public engine::Behaviour {
 public:
  static constexpr int kLength = 10;
  static constexpr float kHeadSize = 0.18f;
  static constexpr float kHeadAlpha = 0.9f;
  static constexpr float kLighten = 0.6f;

  /// The dots' colour for a box band of colour `band`.
  static glm::vec3 Tint(const glm::vec4& band);

  engine::Ref<Box> box;

  void LateUpdate() override;
  void OnDestroy() override;

  /// The dots, newest first (empty until the first throw).
  const std::vector<engine::Ref<engine::MeshRenderer>>& dots() const { return dots_; }

 private:
  void MakeDots();
  void Hide();

  std::vector<engine::Ref<engine::MeshRenderer>> dots_;
  std::deque<glm::vec3> past_;  // newest first
};

void RegisterThrowTrail();
