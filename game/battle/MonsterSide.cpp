/*
 * Sorts a monster into one of three sides and gives the colour pair for a side, so callers pass
 * SideOf's result to ColorsOf.
 */
#include "game/battle/MonsterSide.h"

#include "game/core/GameSet.h"
#include "game/battle/Monster.h"
#include "game/core/Matter.h"

ShownSide SideOf(const Monster& m) {
  if (!m.IsEnemy()) return ShownSide::Own;
  const MonsterConfig* type = GameSet::instance().GetMonsterData(m.monsterID);
  // A monster ID with no config entry gives a null type and shows as Enemy.
  return type && type->kind == MonsterKind::Pocket ? ShownSide::Wild : ShownSide::Enemy;
}

SideColors ColorsOf(ShownSide side) {
  switch (side) {
    case ShownSide::Own:
      return {{0.00f, 0.45f, 0.70f, 1.0f}, {0.30f, 0.90f, 0.40f, 1.0f}};
    case ShownSide::Enemy:
      return {{0.80f, 0.25f, 0.05f, 1.0f}, {1.00f, 0.34f, 0.30f, 1.0f}};
    case ShownSide::Wild:
      break;
  }
  return {{1.00f, 0.86f, 0.16f, 1.0f}, {1.00f, 0.86f, 0.16f, 1.0f}};
}
