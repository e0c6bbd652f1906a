#pragma once
// Monster: the actor of every monster on the field, on both sides. The side is its index
// alone: -1 for an enemy (spawned by a wave), the roster slot (0 or more) for the player's
// monster (released by a landing box).
//
//   { "type": "Monster", "nav": {"ref": ""}, "ani": {"ref": ""}, "col": {"ref": ""},
//     "UINode": {"ref": "UINode"} }
//
// The object also carries the collider tagged "Monster" (the capture beam looks for the tag),
// a NavMeshAgent and an aniState whose animator has the float "Speed" and the triggers "Atk",
// "Die" and "Happy"; the attack clip's event at its hit frame calls aniState.Call.
//
// Every fixed step a living monster, while monsters may fight, picks the nearest living
// opponent (the first in list order among equally near ones), chases it over the navigation
// mesh (destination: the mesh point nearest the target within 1 unit), and within 0.8 units
// turns to it and starts an attack whenever its cool-down has run out. The blow lands on the
// attack clip's hit event if the target is still within 0.8: power x 2 for the player's side,
// x 1 for enemies. An enemy with no living player's monster left walks to the player; its
// blow within 0.8 loses the level.
//
// Events (GameEvents): monsterConfigured from SetConfig (the interface attaches the life bar),
// monsterHurt from SetLifeBar, blowLanded, monsterFell from Die, then rosterChanged for the
// player's side.
//
// A monster that has gone down lands no blow, also not of an attack it started before it
// fell; nor does any blow land once the level is over (monsters may no longer fight).
//
// The same template is the small model inside a box; there this component is switched off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine
class aniState;
class LifeBarUI;
class Map;
struct MonsterConfig;

class Monster : public engine::Behaviour {
 public:
  /// The blow's reach, and how far around a target the navigation mesh is searched.
  static constexpr float kReach = 0.8f;
  static constexpr float kMeshSearch = 1.0f;

  engine::Ref<engine::NavMeshAgent> nav;
  engine::Ref<aniState> ani;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Transform> UINode;
  bool isDie = false;
  std::string monsterID;
  std::int32_t index = -1;
  std::int32_t power = 0;
  std::int32_t life = 0;
  float atkCD = 0.0f;
  float cdTimer = 0.0f;
  std::int32_t maxLife = 0;
  engine::Ref<LifeBarUI> lifeBar;
  engine::Ref<Monster> atkTarget;
  engine::Ref<Map> map;  // the map it was spawned on (Map::SpawnMonster); none for a box's model

  void SetConfig(const MonsterConfig& config, std::int32_t index);
  void HitMe(std::int32_t hitPower);
  /// Tells monsterHurt: the interface shows life / maxLife on the life bar.
  void SetLifeBar();
  /// The interface's life bar for this monster (given on monsterConfigured); `node` is the
  /// bar's object, which follows UINode on screen and goes with DeleBar.
  void AttachLifeBar(engine::Ref<LifeBarUI> bar, engine::Transform& node);
  /// Hide: captured (the object is deactivated); otherwise the body stays with "Die".
  void Die(bool Hide);
  void Win();
  void DeleBar();

  bool IsEnemy() const { return index == -1; }
  /// The animator behind `ani` (or on this object), or nullptr.
  engine::Animator* Animator() const;

  void Update() override;
  void FixedUpdate() override;

 private:
  /// What the attack clip's hit event does; `side` is the index as configured.
  void LandBlow(std::int32_t side);
  void Chase(const glm::vec3& target);
  void AttackStance(const glm::vec3& target);
  void ChooseTarget();
  void SetSpeed(float value);
  void SetNavEnabled(bool value);

  engine::TweenHandle lookTween_;
  engine::Ref<engine::Transform> lifeBarNode_;
};

void RegisterMonster();
