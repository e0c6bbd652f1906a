#pragma once
// MonsterFeel: what a monster shows of the blows it takes and of its arrival, on top of its
// poses. When its life drops (a blow landed on it) the body's parts flash white for 80 ms (the
// pupils and a fallen eye's cross stay dark, so the face still reads) and the body squashes to
// 0.85 of its height, a little wider, springing back within 150 ms. A player's monster that appears on the field (a
// box released it) pops in: the body scales 0 -> 1.15 -> 1 over 250 ms. The model inside a box
// (its Monster switched off) shows neither.
//
//   { "type": "MonsterFeel", "body": {"ref": "Body"} }
//
// Both act on "Body" only, after the poses have been sampled: the collider, the agent and the
// ring keep their size, and nothing of the fight reads what this component does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class MonsterFeel : public engine::Behaviour {
 public:
  static constexpr float kFlashTime = 0.08f;
  static constexpr float kSquashTime = 0.15f;
  static constexpr float kSquashHeight = 0.85f;
  static constexpr float kPopTime = 0.25f;
  static constexpr float kPopPeak = 1.15f;

  engine::Ref<engine::Transform> body;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  /// The body's scale factor the pop and the squash give at this moment (1 when at rest).
  glm::vec3 ScaleFactor() const;

 private:
  struct Part {
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<glm::vec4> colors;  // its own colours, one per material
  };

  void Flash(bool on);

  std::vector<Part> parts_;
  std::int32_t lastLife_ = -1;
  float sinceHit_ = -1.0f;  // < 0: no blow being shown
  float sincePop_ = -1.0f;  // < 0: no pop being shown
  bool flashing_ = false;
  // The scale the poses left on the body and the one written over it, so a frame in which no
  // clip sampled the body does not compound the factor.
  glm::vec3 poseScale_{1.0f};
  glm::vec3 written_{1.0f};
};

void RegisterMonsterFeel();
