#pragma once
// A battle world for each test, built from the real content (see BattleScene.h: the game
// alone, no interface) in a fresh game world (CoreTestWorld.h: new engine, context, mock SDK
// and storage), stepped headless with real physics and navigation.
#include "tests/game/core/CoreTestWorld.h"
#include "tests/game/battle/Aim.h"
#include "tests/game/battle/BattleScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Camera.h"
#include "engine/nav/NavMesh.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/aniState.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace battletest {

inline constexpr float kStep = 0.02f;  // one fixed step per frame

class BattleWorld : public coretest::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    RegisterBattleWorldComponents();
    silent = &engine::AudioSystem::UseSilentBackend();
    scene = BuildBattleScene();
    matter = scene.matter;
    manager = scene.manager;
    player = scene.player;
    levelEnds = scene.levelEnds;
    beamHeard_ = game().events.beamProgress.Listen([this](const BeamProgress& beam) { beamFill = beam.progress; });
  }

  Map* BuildMap(const std::string& id) { return battletest::BuildMap(scene, id); }
  /// The map `id` with its wave's monsters taken off the field (gone at the next step), and
  /// the player upright at wave 0's place, facing its way: the mechanics measured on this
  /// field start from a level view, whatever the wave's start pose looks down at.
  Map* BuildEmptyMap(const std::string& id) {
    Map* built = BuildMap(id);
    const glm::vec3 ahead = player->transform().forward();
    player->transform().SetRotation(engine::LookRotation(glm::normalize(glm::vec3(ahead.x, 0.0f, ahead.z))));
    for (const auto& m : std::vector<engine::Ref<Monster>>(built->allEnemyMonster)) engine::Destroy(&m->gameObject());
    built->allEnemyMonster.clear();
    return built;
  }

  /// Play begins: monsters may act and the player holds slot 0's box.
  void StartPlay() {
    game().canFight = true;
    player->TakeBox(game().userData.allMonster[0].id, 0);
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(kStep);
  }
  /// Steps until `done` holds; false when it never did within `maxSteps`.
  static bool StepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      engine::Engine::Step(kStep);
    }
    return done();
  }

  /// A monster of type `id` spawned on the current map as a wave's enemy or a released
  /// player's monster (slot `index`), standing at `at`.
  Monster* Spawn(const std::string& id, int index, glm::vec3 at) { return battletest::Spawn(scene, id, index, at); }

  void AimAt(const glm::vec3& target) { battletest::AimAt(*player, target); }
  /// Aims a throw at `ground` and throws: finger down and up.
  void ThrowAt(const glm::vec3& ground) {
    AimThrowAt(*player, ground);
    player->DealTouch(true);
    player->DealTouch(false);
  }

  /// How often `clip` was played since the test began.
  int Plays(const std::shared_ptr<engine::AudioClip>& clip) const {
    int n = 0;
    for (const auto& p : silent->Plays()) n += p.clip == clip;
    return n;
  }
  int FightSounds() const {
    int n = 0;
    for (const auto& clip : matter->FightAudio) n += Plays(clip);
    return n;
  }

  static engine::Animator& AnimatorOf(Monster& m) { return *m.Animator(); }

  /// Objects at the scene root whose name is `name` (spawned effects live there).
  static int RootObjectsNamed(const std::string& name) {
    int n = 0;
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == name && !g->IsDestroyPending()) ++n;
    return n;
  }

  BattleScene scene;
  std::shared_ptr<Matter> matter;
  engine::SilentAudioBackend* silent = nullptr;
  GameManager* manager = nullptr;
  Player* player = nullptr;
  LevelEndRecord* levelEnds = nullptr;
  float beamFill = 0.0f;  // the capture bar's fill, as the player told it last (beamProgress)

 private:
  engine::Subscription beamHeard_;
};

}  // namespace battletest
