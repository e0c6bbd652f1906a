#include "game/battle/MonsterSide.h"

#include "game/battle/BattleAccess.h"
#include "game/battle/Monster.h"
#include "game/core/Matter.h"

ShownSide SideOf(const Monster& m) {
  if (!m.IsEnemy()) return ShownSide::Own;
  const MonsterConfig* type = battle::MonsterType(m.monsterID);
  return type && type->kind == MonsterKind::Pocket ? ShownSide::Wild : ShownSide::Enemy;
}

SideColors ColorsOf(ShownSide side) {
  switch (side) {
    case ShownSide::Own:
      return {{0.30f, 0.66f, 1.00f, 1.0f}, {0.30f, 0.90f, 0.40f, 1.0f}};
    case ShownSide::Enemy:
      return {{1.00f, 0.40f, 0.18f, 1.0f}, {1.00f, 0.34f, 0.30f, 1.0f}};
    case ShownSide::Wild:
      break;
  }
  return {{1.00f, 0.86f, 0.16f, 1.0f}, {1.00f, 0.86f, 0.16f, 1.0f}};
}
