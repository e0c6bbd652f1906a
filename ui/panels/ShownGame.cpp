/*
 * Looks the level up through GameSet's manager on each call and keeps no pointer, so callers
 * follow a change of level.
 */
#include "ui/panels/ShownGame.h"

#include "game/battle/Map.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

Map* ShownMap() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager ? manager->nowMap.get() : nullptr;
}

Player* ShownPlayer() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager ? manager->player.get() : nullptr;
}
