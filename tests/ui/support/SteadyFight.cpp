/*
 * Brings a running session into a crowded fight and then drives it one finger move per frame. The
 * constructor goes from the main page to the map, fills it, lets the monsters settle and only then
 * presses; the destructor releases the same finger. It works on the session's process-wide state,
 * so the session must be created first and outlive it.
 */
#include "SteadyFight.h"

#include "GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"

#include <cmath>

namespace {

void Populate() {
  Map* map = GameSession::CurrentMap();
  const glm::vec3 centre = GameSession::AroundPlayer(8.0f, 0.0f);  // on the ground, not along the downward aim
  const char* allies[] = {"Sprout", "Flamo", "Aqua", "Rocky", "Zappy", "Fluff"};
  const char* enemies[] = {"Grim", "Brute", "Shade"};
  constexpr int kPerSide = SteadyFight::kPerSide;
  int enemyCount = 0;
  // Living enemies already on the map count towards the side: with 4 present, i runs from 4 to 14
  // and adds 11. Allies are not counted, so 15 are added regardless.
  for (const auto& m : map->allEnemyMonster)
    if (m && !m->isDie) ++enemyCount;
  for (int i = enemyCount; i < kPerSide; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPerSide;
    GameSession::Spawn(enemies[i % 3], -1, centre + glm::vec3(std::cos(a) * 4.0f, 0.0f, std::sin(a) * 4.0f + 3.0f));
  }
  // Both rings have radius 4, shifted 3 along world z in opposite directions, so they overlap. i %
  // 6 picks the name and the roster slot together: ally 7 is "Flamo" in slot 1.
  for (int i = 0; i < kPerSide; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPerSide;
    GameSession::Spawn(allies[i % 6], i % 6, centre + glm::vec3(std::cos(a) * 4.0f, 0.0f, std::sin(a) * 4.0f - 3.0f));
  }
  // Runs over the whole lists, so monsters that were there before the top-up get the raised life
  // too.
  for (auto* list : {&map->allEnemyMonster, &map->allPlayerMonster})
    for (const auto& m : *list)
      if (m) m->life = m->maxLife = 1000000;
}

}  // namespace

SteadyFight::SteadyFight() {
  GameSession::Frames(30);
  GameSession::Tap("Canvas/MainPage/Content/Start");
  GameSession::Frames(30);
  Populate();
  GameSession::Frames(60);  // everyone has found a target
  engine::EventSystem::current().PointerDown(0, finger_);
}

SteadyFight::~SteadyFight() { engine::EventSystem::current().PointerUp(0, finger_); }

void SteadyFight::MoveFinger() {
  // Frames 0 to 29 carry x from 270 to 330 and frames 30 to 59 bring it back, so the finger never
  // drifts off the screen however long the run.
  finger_.x += (frame_ / 30) % 2 == 0 ? 2.0f : -2.0f;
  ++frame_;
  engine::EventSystem::current().PointerMove(0, finger_);
}

void SteadyFight::Frame() {
  MoveFinger();
  engine::Engine::Step(1.0f / 60.0f);
}

int SteadyFight::Alive() {
  int alive = 0;
  for (auto* list : {&GameSession::CurrentMap()->allEnemyMonster, &GameSession::CurrentMap()->allPlayerMonster})
    for (const auto& m : *list)
      if (m && !m->isDie) ++alive;
  return alive;
}
