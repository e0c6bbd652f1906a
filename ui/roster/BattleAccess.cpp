/*
 * Every function starts again from GameSet's manager and caches nothing, so an answer holds for
 * the level at the time of the call. A missing manager, player, map or box comes out as nullptr,
 * false or no action, which spares callers their own checks.
 */
#include "ui/roster/BattleAccess.h"

#include "engine/core/GameObject.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

namespace battle_access {

Player* CurrentPlayer() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager ? manager->player.get() : nullptr;
}

Map* CurrentMap() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager ? manager->nowMap.get() : nullptr;
}

Box* BoxInHand() {
  Player* player = CurrentPlayer();
  return player ? player->usingBox.get() : nullptr;
}

// Type and slot must both match, as two slots can hold the same type; an empty hand matches
// nothing.
bool BoxInHandIs(const std::string& monsterID, std::int32_t index) {
  const Box* box = BoxInHand();
  return box && box->monsterID == monsterID && box->index == index;
}

bool BoxInHandIsFlying() {
  const Box* box = BoxInHand();
  return box && box->isThrowing;
}

// Fallen monsters are found as well while they remain on the list; IsFallen tells them apart.
Monster* FindPlayerMonster(const std::string& monsterID, std::int32_t index) {
  Map* map = CurrentMap();
  if (!map) return nullptr;
  for (const auto& entry : map->allPlayerMonster) {
    Monster* monster = entry.get();
    if (monster && monster->monsterID == monsterID && monster->index == index) return monster;
  }
  return nullptr;
}

bool IsFallen(const Monster& monster) { return monster.isDie; }

void TakeBox(const std::string& monsterID, std::int32_t index) {
  if (Player* player = CurrentPlayer()) player->TakeBox(monsterID, index);
}

engine::Ref<Monster> RefTo(Monster& monster) { return engine::Ref<Monster>(&monster); }

void RemovePlayerMonster(Monster& monster) {
  if (Map* map = CurrentMap()) map->RemovePlayerMonster(&monster);
}

void Revive(Monster& monster) {
  if (Map* map = CurrentMap()) map->ReviveMonster(monster);
}

// The monster leaves the list before its object is destroyed, so later walks of the list do not
// meet it. Without a map the object is destroyed all the same. Callers must not use the reference
// afterwards.
void RecallIntoBox(Monster& monster) {
  monster.DeleBar();
  RemovePlayerMonster(monster);
  engine::Destroy(&monster.gameObject());
}

}  // namespace battle_access
