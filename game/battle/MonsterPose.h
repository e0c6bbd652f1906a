#pragma once
// MonsterPose: shows what a monster's animator is doing with key-framed body parts. The
// animator's states (Idle, Walk, Attack, Die, Happy) carry the timing and the hit event; the
// monster's legacy Animation holds one clip of body-part key frames per state, under the same
// name, and this component plays the clip of the state the animator is in. It also shows the
// monster's side (MonsterSide.h): it tints the ring under it, and shows the `collar` on the
// player's own monsters only. The eyes ("Body/Head/EyeL" and "EyeR") blink for 120 ms
// every 2 to 5 s, at a phase of the monster's own, and stay shut once it has fallen; a fallen
// monster's eyes then show as crosses ("Body/Head/CrossL", "CrossR": the shut eye's white and
// pupil hidden) where the head has them. The pupils
// ("EyeL/Pupil", "EyeR/Pupil") turn toward what the monster is after: its current target; the
// player, for an enemy that goes for the player or a wild monster the capture beam rests on
// (beamProgress);
// straight ahead otherwise. They roll over the eye's surface, at most kGazeLimit degrees from
// ahead, and reach a new gaze in about 0.1 s.
//
//   { "type": "MonsterPose", "poses": {"ref": ""}, "ring": {"ref": "Ring"}, "collar": {"ref": "Body/Collar"} }
//
// It only shows things: nothing of the fight reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Animation;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

class MonsterPose : public engine::Behaviour {
 public:
  engine::Ref<engine::Animation> poses;
  engine::Ref<engine::MeshRenderer> ring;
  engine::Ref<engine::GameObject> collar;

  /// The farthest the pupils turn from straight ahead, in degrees.
  static constexpr float kGazeLimit = 40.0f;

  void Awake() override;
  void LateUpdate() override;

  /// The world point the pupils turn toward, or nothing: straight ahead.
  std::optional<glm::vec3> GazePoint() const;

 private:
  void Gaze();

  engine::Ref<engine::Transform> eyes_[2];
  engine::Ref<engine::Transform> pupils_[2];
  engine::Ref<engine::Transform> crosses_[2];
  glm::vec3 pupilRest_[2]{};
  float blinkPeriod_ = 3.0f;
  float blinkPhase_ = 0.0f;
  bool beamOnMe_ = false;  // the capture beam rested on this monster at the last fixed step
};

void RegisterMonsterPose();
