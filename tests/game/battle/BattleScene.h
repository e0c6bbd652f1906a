#pragma once
// The battle's scene built from the real content, for tests and benchmarks: the data asset,
// the map, monster, player, box and effect templates. Call it on a fresh game world (engine
// reset, new GameSet, an SDK behind the facade, a storage folder).
//
// The game alone, without the interface: the scene holds a game manager (its context
// configured by hand, so no start-up runs), the player from its template with a crosshair at
// the screen centre, a map holder, the node life bars would hang under, an audio manager, and
// a level-end record that stands in for the game-over panel: it keeps every levelEnded(won)
// and stops the fight as the panel does when it opens. tests/ui/support/BattleUiScene.h adds
// the interface's panels.
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UIComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "game/core/WorldComponents.h"
#include "game/nav/RootMotionComponents.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace battletest {

/// What the game-over panel would hear: each level end, in order; it stops the fight as the
/// panel does when it opens.
class LevelEndRecord : public engine::Behaviour {
 public:
  void Awake() override {
    GameSet::instance().events.levelEnded.Subscribe(*this, [this](bool won) {
      ended.push_back(won);
      GameSet::instance().canFight = false;
    });
  }
  std::vector<bool> ended;
};

struct BattleScene {
  std::shared_ptr<Matter> matter;
  GameManager* manager = nullptr;
  Player* player = nullptr;
  LevelEndRecord* levelEnds = nullptr;
};

/// Every component type the battle's templates name (the engine's and the game's); once per
/// process.
inline void RegisterBattleWorldComponents() {
  static const bool registered = [] {
    RegisterWorldComponents();
    return true;
  }();
  (void)registered;
}

inline std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
  auto t = engine::Resources::Load<engine::Template>(path);
  if (!t) throw std::runtime_error("no template " + path);
  return t;
}

inline BattleScene BuildBattleScene() {
  BattleScene out;
  engine::Device::SetCameraPixelSize(540, 960);

  GameSet& g = GameSet::instance();
  g.isLoad = true;  // the context is configured here, not by the game's start-up
  out.matter = LoadMatter(engine::Application::dataPath() / "config" / "Matter.json");
  g.matter = out.matter;
  g.CheckUserData();

  GameManager* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  manager->SetEnabled(false);  // its Start would build the saved level's map and the main page
  Player* player = engine::Instantiate(*LoadTemplate("templates/player/Player"))->GetComponent<Player>();
  manager->player = player;
  manager->mainCam = player->viewNode->Find("CameraMount/Main Camera");
  manager->mapNode = &engine::GameObject::Create("MapNode")->transform();
  manager->TopUINode = &engine::GameObject::Create("Top")->transform();

  // The crosshair the game panel would give the player, at the screen centre.
  engine::GameObject* crosshair = engine::GameObject::Create("Crosshair");
  crosshair->transform().SetPosition({270.0f, 480.0f, 0.0f});
  player->crosshair = &crosshair->transform();

  engine::GameObject* audio = engine::GameObject::Create("Audio");
  engine::AudioSource* sfx = audio->AddComponent<engine::AudioSource>();
  sfx->playOnAwake = false;
  audio->AddComponent<AudioManager>()->source = sfx;  // registers itself as the game's audio manager

  out.levelEnds = engine::GameObject::Create("LevelEnds")->AddComponent<LevelEndRecord>();
  out.manager = manager;
  out.player = player;
  return out;
}

/// Builds the map `id` under the map holder and starts it, as the game manager does, then
/// steps one frame: the map's surface bakes its navigation mesh when it starts.
inline Map* BuildMap(const BattleScene& scene, const std::string& id) {
  const MapConfig* record = scene.matter->GetMapData(id);
  if (!record || !record->map) throw std::runtime_error("no map " + id);
  engine::GameObject* copy = engine::Instantiate(*record->map, scene.manager->mapNode.get());
  scene.manager->nowMap = copy->GetComponent<Map>();
  scene.manager->nowMap->player = scene.player;
  scene.manager->nowMap->Init();
  engine::Engine::Step(0.02f);
  return scene.manager->nowMap.get();
}

/// A monster of type `id` spawned on the current map (Map::SpawnMonster) as a wave's enemy
/// (index -1) or a released player's monster of slot `index`, standing at `at`.
inline Monster* Spawn(const BattleScene& scene, const std::string& id, int index, glm::vec3 at) {
  const MonsterConfig* type = scene.matter->GetMonsterData(id);
  if (!type) throw std::runtime_error("no monster type " + id);
  Monster* m = scene.manager->nowMap->SpawnMonster(*type, index, at);
  if (!m) throw std::runtime_error("monster type " + id + " has no template with a Monster");
  return m;
}

}  // namespace battletest
