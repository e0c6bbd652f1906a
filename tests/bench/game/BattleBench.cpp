// The battle's cost, headless on the real content: one fixed step of a fight with 15 monsters
// a side on a real map (game logic, physics, navigation, tweens, animators), and whole levels
// played by the catching-and-throwing bot, reported as game seconds per wall second; and the
// start of a level on each map (the game manager building it, then its first second of
// frames), reported as the longest of those frames.
//
// Run with the assets in reach: ARENA_ASSETS=<repo>/assets build/bin/game_battle_bench
#include "tests/game/battle/BattleScene.h"
#include "tests/game/battle/LevelBot.h"
#include "tests/game/core/ProcessState.h"
#include "tests/sdk/facade/MockSDK.h"
#include "tests/ui/support/BattleUiScene.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"
#include "game/battle/Monster.h"
#include "sdk/manager/PLVSDKManager.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

// 50 steps make one game second, which is where the 50 in the step limit of BM_WholeLevel comes
// from.
constexpr float kStep = 0.02f;

// A fresh game world as in a new process, with saves in a folder of its own: the battle with
// the interface it talks to (life bars, the game panel), as the game plays it.
battletest::BattleScene FreshWorld() {
  static const std::filesystem::path storage = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "battle-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  engine::Log::SetEnabled(false);
  testsupport::ResetProcessState(storage);
  Palvo::PLVSDKManager::Instance().ReplaceSDKInterface(
      std::make_unique<::testing::NiceMock<Palvo::testing::MockSDK>>());
  battletest::RegisterBattleUiComponents();
  battletest::BattleScene scene = battletest::BuildBattleScene();
  battletest::AddBattleInterface(scene);
  return scene;
}

// A monster nobody fells: the fight keeps all 30 busy.
Monster* SpawnLasting(const battletest::BattleScene& scene, const std::string& id, int index, glm::vec3 at) {
  Monster* m = battletest::Spawn(scene, id, index, at);
  m->life = m->maxLife = 100000000;
  return m;
}

void BM_FightStep15v15(benchmark::State& state) {
  battletest::BattleScene scene = FreshWorld();
  Map* map = battletest::BuildMap(scene, "Canyon");
  for (const auto& m : std::vector<engine::Ref<Monster>>(map->allEnemyMonster)) engine::Destroy(&m->gameObject());
  map->allEnemyMonster.clear();
  const char* enemies[] = {"Grim", "Brute", "Shade"};
  const char* allies[] = {"Sprout", "Flamo", "Aqua", "Rocky", "Zappy", "Fluff"};
  for (int i = 0; i < 15; ++i) {
    const float x = -8.0f + 4.0f * static_cast<float>(i % 5);
    SpawnLasting(scene, enemies[i % 3], -1, {x, 0.0f, -2.0f + 2.5f * static_cast<float>(i / 5)});
    SpawnLasting(scene, allies[i % 6], i % 6, {x, 0.0f, -14.0f - 2.5f * static_cast<float>(i / 5)});
  }
  GameSet::instance().canFight = true;
  for (int i = 0; i < 250; ++i) engine::Engine::Step(kStep);  // 5 s: the two sides have met
  for (auto _ : state) engine::Engine::Step(kStep);
  int fighting = 0;
  for (const auto& m : map->allEnemyMonster) fighting += m && m->atkTarget;
  state.counters["enemies_with_target"] = fighting;
}
BENCHMARK(BM_FightStep15v15)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_WholeLevel(benchmark::State& state, const char* id, int level) {
  double gameSeconds = 0.0;
  int won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    battletest::BattleScene scene = FreshWorld();
    GameSet::instance().userData.Level = level;
    Map* map = battletest::BuildMap(scene, id);
    GameSet::instance().canFight = true;
    scene.player->TakeBox("", 0);
    battletest::LevelBot bot(*scene.player, *scene.matter);
    state.ResumeTiming();
    int steps = 0;
    for (; steps < 50 * 600 && scene.levelEnds->ended.empty(); ++steps) {
      bot.Act(*map);
      engine::Engine::Step(kStep);
    }
    gameSeconds += steps * kStep;
    won += scene.levelEnds->ended == std::vector<bool>{true};
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_WholeLevel, Meadow, "Meadow", 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeLevel, Canyon, "Canyon", 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeLevel, Frost, "Frost", 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeLevel, Volcano, "Volcano", 6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frames of a level start as the game has them: the game manager builds the level's map
// in frame 0 (its surface loads or bakes the navigation mesh as it starts), then 59 more.
void BM_LevelStart(benchmark::State& state, int level) {
  double longest = 0.0;
  double sum = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    battletest::BattleScene scene = FreshWorld();
    GameSet::instance().userData.Level = level;
    state.ResumeTiming();
    double worst = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      if (frame == 0) scene.manager->SetMapState();
      engine::Engine::Step(1.0f / 60.0f);
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    longest = std::max(longest, worst);
    sum += worst;
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["mean_longest_frame_ms"] = sum / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_LevelStart, Meadow, 0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_LevelStart, Canyon, 2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_LevelStart, Frost, 4)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_LevelStart, Volcano, 6)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
