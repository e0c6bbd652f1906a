#pragma once
// MonsterPose: shows what a monster's animator is doing with key-framed body parts. The
// animator's states (Idle, Walk, Attack, Die, Happy) carry the timing and the hit event; the
// monster's legacy Animation holds one clip of body-part key frames per state, under the same
// name, and this component plays the clip of the state the animator is in. It also tints the
// ring under the monster by side: blue for the player's side, vermilion for enemies, white for
// a wild monster that may be caught.
//
//   { "type": "MonsterPose", "poses": {"ref": ""}, "ring": {"ref": "Ring"} }
//
// It only shows things: nothing of the fight reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class MeshRenderer;
}  // namespace engine

class MonsterPose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> poses;
  engine::Ref<engine::MeshRenderer> ring;

  void LateUpdate() override;
};

void RegisterMonsterPose();
