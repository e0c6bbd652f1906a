/*
 * Registers the battle's component types, MonsterFeel and ThrowTrail among them, by calling each
 * type's own register function in turn.
 */
#include "game/battle/BattleComponents.h"

#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterFeel.h"
#include "game/battle/MonsterPose.h"
#include "game/battle/Player.h"
#include "game/battle/StatePose.h"
#include "game/battle/ThrowTrail.h"

void RegisterBattleComponents() {
  RegisterMap();
  RegisterMonster();
  RegisterPlayer();
  RegisterBox();
  RegisterMonsterPose();
  RegisterMonsterFeel();
  RegisterStatePose();
  RegisterThrowTrail();
}
