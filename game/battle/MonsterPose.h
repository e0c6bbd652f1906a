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
// The wind-up: while ShowWindUp(true) holds (the interface asks it of an enemy about to strike
// the player), the monster rears back and trembles, blended in over kWindUpBlend seconds on top
// of whatever its clip shows, until its attack clip begins (the attack has a lean-back of its
// own); it blends out as it ends. It poses the "Body" part only, which nothing of the fight
// reads: the blow's timing stays the animator's.
//
//   { "type": "MonsterPose", "poses": {"ref": ""}, "ring": {"ref": "Ring"}, "collar": {"ref": "Body/Collar"} }
//
// It only shows things: nothing of the fight reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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

  /// Seconds to blend the wind-up in or out.
  static constexpr float kWindUpBlend = 0.15f;
  /// How far the wind-up rears the body back, in degrees.
  static constexpr float kWindUpLean = 22.0f;

  /// The world point the pupils turn toward, or nothing: straight ahead.
  std::optional<glm::vec3> GazePoint() const;

  /// Asks for the wind-up pose (an enemy about to strike) or lets it go.
  void ShowWindUp(bool on) { windUpWanted_ = on; }
  /// How much of the wind-up shows now: 0 none, 1 all of it.
  float WindUp() const { return windUp_; }
  /// Where the head ("Body/Head") shows this frame, with the wind-up laid over the clip's pose
  /// even before this component has laid it this frame (for what is placed by the head).
  glm::vec3 HeadPosition() const;

 private:
  struct BodyPose {
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// The body's pose as its clip left it.
  BodyPose ClipPose() const;
  static BodyPose WoundUp(const BodyPose& base, float windUp);
  void Gaze();
  void PoseWindUp(bool attacking);

  engine::Ref<engine::Transform> eyes_[2];
  engine::Ref<engine::Transform> pupils_[2];
  engine::Ref<engine::Transform> crosses_[2];
  glm::vec3 pupilRest_[2]{};
  float blinkPeriod_ = 3.0f;
  float blinkPhase_ = 0.0f;
  bool beamOnMe_ = false;  // the capture beam rested on this monster at the last fixed step

  // The wind-up is laid over the body's pose as its clip left it; when no clip wrote the body
  // since, the pose last written is still ours, and the clip's is the one kept in windUpBase_.
  engine::Ref<engine::Transform> body_;
  bool windUpWanted_ = false;
  float windUp_ = 0.0f;
  bool windUpWritten_ = false;
  BodyPose windUpBase_;   // the clip's pose under the wind-up
  BodyPose windUpShown_;  // the pose written
};

void RegisterMonsterPose();
