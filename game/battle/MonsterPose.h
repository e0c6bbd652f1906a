#pragma once
// MonsterPose: shows what a monster's animator is doing with key-framed body parts. The
// animator's states (Idle, Walk, Attack, Die, Happy) carry the timing and the hit event; the
// monster's legacy Animation holds one clip of body-part key frames per state, under the same
// name, and this component plays the clip of the state the animator is in. It also tints the
// ring under the monster by side: blue for the player's side, vermilion for enemies, white for
// a wild monster that may be caught. The eyes ("Body/Head/EyeL" and "EyeR") blink for 120 ms
// every 2 to 5 s, at a phase of the monster's own, and stay shut once it has fallen.
//
//   { "type": "MonsterPose", "poses": {"ref": ""}, "ring": {"ref": "Ring"} }
//
// It only shows things: nothing of the fight reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class MeshRenderer;
class Transform;
}  // namespace engine

class MonsterPose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> poses;
  engine::Ref<engine::MeshRenderer> ring;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> eyes_[2];
  float blinkPeriod_ = 3.0f;
  float blinkPhase_ = 0.0f;
};

void RegisterMonsterPose();
