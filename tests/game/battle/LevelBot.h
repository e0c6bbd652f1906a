#pragma once
// A scripted player for whole-level runs: it catches the wild monsters it sees with the beam
// and throws its monsters at the enemies, through the same operations the touch panel and the
// roster bar use (DealDrag, DealTouch, TakeBox). Call Act() before every frame.
//
// Its choices: while wild monsters stand and a roster slot is empty it catches them, one per
// slot (the beam on the nearest); then it takes the filled boxes whose monsters are not on the
// field, as a roster tap would, and throws each a little in front of the nearest enemy. It
// waits while a box flies.
#include "tests/game/battle/Aim.h"

#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/core/GameSet.h"

#include <glm/glm.hpp>

#include <limits>
#include <string>

namespace battletest {

class LevelBot {
 public:
  LevelBot(Player& player, const Matter& matter) : player_(player), matter_(matter) {}

  void Act(Map& map) {
    if (!GameSet::instance().canFight) return;
    Box* box = player_.usingBox.get();
    if (!box) {
      Release();
      TakeSomeBox(map);
      return;
    }
    if (box->isThrowing) return;
    if (box->monsterID.empty()) {
      Monster* wild = Nearest(map, MonsterKind::Pocket);
      if (!wild) {
        Release();
        if (!TakeFilledBox(map)) return;
        return;
      }
      AimAt(player_, wild->transform().position() + glm::vec3(0, 0.5f, 0));
      if (!fingerDown_) Press();
      return;
    }
    Release();  // a catch leaves the finger down: its lift is skipped
    // Catch every wild monster first (each into an empty slot), then throw: a released
    // monster fighting a wild one would stand in the beam's way.
    if (Nearest(map, MonsterKind::Pocket)) {
      if (const int slot = EmptySlot(); slot >= 0) {
        player_.TakeBox("", slot);
        return;
      }
    }
    Monster* enemy = Nearest(map, MonsterKind::Enemy);
    if (!enemy) enemy = Nearest(map, MonsterKind::Pocket);
    if (!enemy || ++waitSteps_ < 10) return;  // a short look before each throw
    waitSteps_ = 0;
    const glm::vec3 from = player_.transform().position(), at = enemy->transform().position();
    const glm::vec3 toward = glm::normalize(glm::vec3(from.x - at.x, 0.0f, from.z - at.z));
    AimThrowAt(player_, at + toward * 1.5f);
    Press();
    Release();
  }

  int throws() const { return throws_; }

 private:
  void Press() {
    player_.DealTouch(true);
    fingerDown_ = true;
  }
  void Release() {
    if (!fingerDown_) return;
    player_.DealTouch(false);
    fingerDown_ = false;
    ++throws_;
  }

  Monster* Nearest(Map& map, MonsterKind kind) const {
    Monster* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& entry : map.allEnemyMonster) {
      Monster* m = entry.get();
      if (!m || m->isDie || !m->gameObject().activeInHierarchy()) continue;
      const MonsterConfig* type = matter_.GetMonsterData(m->monsterID);
      if (!type || type->kind != kind) continue;
      const float d = glm::distance(m->transform().position(), player_.transform().position());
      if (d < bestDistance) {
        best = m;
        bestDistance = d;
      }
    }
    return best;
  }

  bool OnField(Map& map, int slot) const {
    for (const auto& m : map.allPlayerMonster)
      if (m && m->index == slot) return true;
    return false;
  }

  bool TakeFilledBox(Map& map) {
    const auto& roster = GameSet::instance().userData.allMonster;
    for (int slot = 0; slot < static_cast<int>(roster.size()); ++slot)
      if (!matter_.CheckIsLock(slot) && !roster[slot].id.empty() && !OnField(map, slot)) {
        if (player_.usingBox && player_.usingBox->index == slot) return false;
        player_.TakeBox(roster[slot].id, slot);
        return true;
      }
    return false;
  }

  void TakeSomeBox(Map& map) {
    if (TakeFilledBox(map)) return;
    if (!Nearest(map, MonsterKind::Pocket)) return;
    if (const int slot = EmptySlot(); slot >= 0) player_.TakeBox("", slot);
  }

  int EmptySlot() const {
    const auto& roster = GameSet::instance().userData.allMonster;
    for (int slot = 0; slot < static_cast<int>(roster.size()); ++slot)
      if (!matter_.CheckIsLock(slot) && roster[slot].id.empty()) return slot;
    return -1;
  }

  Player& player_;
  const Matter& matter_;
  bool fingerDown_ = false;
  int waitSteps_ = 0;
  int throws_ = 0;
};

}  // namespace battletest
