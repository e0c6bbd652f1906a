#pragma once
// What warns the player of an enemy coming for them, before its blow lands. Both only show
// things; the blow's timing is the fight's own.
//
// An enemy "comes for the player" when, in play, it is alive, has no monster to fight (no
// target, and none of the player's monsters stands) and so walks to the player; its blow within
// reach ends the level. SecondsToBlow estimates when that blow lands: the walk left to reach,
// what is left of its cool-down once in reach, and the attack clip's run-up to its hit frame.
//
// StrikeWarning (anywhere on the canvas): every enemy whose blow is `lead` seconds away or
// less shows the warning mark on its life bar (LifeBarUI::ShowThreat) and winds up
// (MonsterPose::ShowWindUp); the others hide both. With
// `lead` 0.8 the mark shows at least 0.5 s before the blow of an enemy that walks up at an even
// speed.
//
//   { "type": "StrikeWarning", "lead": 0.8 }
//
// EdgeArrows (on a full-screen node whose children are the arrows, each drawn pointing right):
// for every enemy coming for the player whose body is off the screen (or behind the camera),
// one arrow stands `margin` pixels inside the screen's edge, on the line from the centre to the
// enemy, turned toward it; unused arrows hide. The nearest enemies get the arrows first.
//
//   { "type": "EdgeArrows", "margin": 44 }
#include "engine/core/Component.h"

#include <vector>

class Monster;

namespace threat {

/// Seconds from the attack trigger to the blow: the attack clip's hit event (anim/monster).
inline constexpr float kHitFrame = 0.3f;

/// Whether `m` is an enemy walking to the player (see above).
bool ComesForThePlayer(const Monster& m);
/// When its blow on the player would land, in seconds from now.
float SecondsToBlow(const Monster& m);

}  // namespace threat

class StrikeWarning : public engine::Behaviour {
 public:
  float lead = 0.8f;

  void LateUpdate() override;
  void OnDisable() override;
};

class EdgeArrows : public engine::Behaviour {
 public:
  float margin = 44.0f;

  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::vector<Monster*> coming_;  // this frame's enemies coming, kept so frames reuse its room
};
