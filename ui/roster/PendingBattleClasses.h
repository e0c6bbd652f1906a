#pragma once
// TEMPORARY: the player, box, map and monster classes the interface reads, taken from their
// own headers once game/battle is in the tree. Until then each falls back to the smallest
// declaration with the members the roster bar and the game panel use, so the interface
// builds. Nothing registers these fallbacks with the component registry. Delete this file
// once game/battle is merged.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#if __has_include("game/battle/Box.h")
#include "game/battle/Box.h"
#else
#define UI_PENDING_BATTLE 1
class Box : public engine::Behaviour {
 public:
  std::string monsterID;
  std::int32_t index = 0;
  bool isThrowing = false;
};
#endif

#if __has_include("game/battle/Monster.h")
#include "game/battle/Monster.h"
#else
class Monster : public engine::Behaviour {
 public:
  std::string monsterID;
  std::int32_t index = -1;
  bool isDie = false;
  void DeleBar() {}
};
#endif

#if __has_include("game/battle/Map.h")
#include "game/battle/Map.h"
#else
class Map : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Monster>> allPlayerMonster;
  void RemovePlayerMonster(Monster* monster) {
    std::erase_if(allPlayerMonster, [monster](const engine::Ref<Monster>& m) { return m.get() == monster; });
  }
};
#endif

#if __has_include("game/battle/Player.h")
#include "game/battle/Player.h"
#else
class Player : public engine::Behaviour {
 public:
  engine::Ref<Box> usingBox;
  void TakeBox(const std::string&, std::int32_t) {}
  void DealTouch(bool) {}
  void DealDrag(glm::vec2) {}
};
#endif
