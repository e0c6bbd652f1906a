// A whole frame of the game scene without drawing: logic, physics, navigation, interface
// layout and the event system, in play with 15 monsters a side fighting, each with its life
// bar, and a finger dragging on the touch area. Lives are raised so that nobody falls during
// the measurement and every frame carries the same load.
#include "tests/ui/support/GameSession.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kPerSide = 15;

void Populate() {
  Map* map = GameSession::CurrentMap();
  const glm::vec3 centre = GameSession::Manager().player->transform().position() +
                           GameSession::Manager().player->transform().forward() * 8.0f;
  const char* allies[] = {"Sprout", "Flamo", "Aqua", "Rocky", "Zappy", "Fluff"};
  const char* enemies[] = {"Grim", "Brute", "Shade"};
  int enemyCount = 0;
  for (const auto& m : map->allEnemyMonster)
    if (m && !m->isDie) ++enemyCount;
  for (int i = enemyCount; i < kPerSide; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPerSide;
    GameSession::Spawn(enemies[i % 3], -1, centre + glm::vec3(std::cos(a) * 4.0f, 0.0f, std::sin(a) * 4.0f + 3.0f));
  }
  for (int i = 0; i < kPerSide; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPerSide;
    GameSession::Spawn(allies[i % 6], i % 6, centre + glm::vec3(std::cos(a) * 4.0f, 0.0f, std::sin(a) * 4.0f - 3.0f));
  }
  for (auto* list : {&map->allEnemyMonster, &map->allPlayerMonster})
    for (const auto& m : *list)
      if (m) m->life = m->maxLife = 1000000;
}

void BM_GameFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);  // start-up lines would drown the figures
  GameSession session;
  GameSession::Frames(30);
  GameSession::Tap("Canvas/MainPage/Content/Start");
  GameSession::Frames(30);
  Populate();
  GameSession::Frames(60);  // everyone has found a target
  auto& events = engine::EventSystem::current();
  glm::vec2 finger{270.0f, 700.0f};
  events.PointerDown(0, finger);
  int frame = 0;
  for (auto _ : state) {
    // A finger that drags back and forth: the stick, the drag handler and the aim every frame.
    finger.x += (frame / 30) % 2 == 0 ? 2.0f : -2.0f;
    events.PointerMove(0, finger);
    engine::Engine::Step(1.0f / 60.0f);
    ++frame;
  }
  events.PointerUp(0, finger);
  int alive = 0;
  for (auto* list : {&GameSession::CurrentMap()->allEnemyMonster, &GameSession::CurrentMap()->allPlayerMonster})
    for (const auto& m : *list)
      if (m && !m->isDie) ++alive;
  state.counters["monsters"] = alive;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
