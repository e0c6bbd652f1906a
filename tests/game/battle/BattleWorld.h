#pragma once
// A battle world for each test, built from the real content: the data asset, the map, monster,
// player, box and effect templates, stepped headless with real physics and navigation.
//
// The scene holds a game manager (its context configured by hand, so no start-up runs), the
// player from its template, a map holder, the interface's top node, a real game panel with a
// crosshair at the screen centre and a capture bar, and a stand-in game-over panel that records
// every ShowUI(isWin) and stops the fight as the real one does.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/ParticleSystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleComponents.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/aniState.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/InterfaceComponents.h"
#include "ui/panels/UI.h"
#include "ui/roster/MonsterBarUI.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace battletest {

inline constexpr float kStep = 0.02f;  // one fixed step per frame

/// The game-over panel's part the battle sees: it records each opening and stops the fight.
class GameOverStandIn : public UI {
 public:
  using UI::ShowUI;
  void ShowUI(bool isWin) override {
    shown.push_back(isWin);
    GameSet::instance().canFight = false;
  }
  std::vector<bool> shown;
};

class BattleWorld : public coretest::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    static const bool registered = [] {
      engine::RegisterPhysicsComponents();
      engine::RegisterNavComponents();
      engine::RegisterRenderComponents();
      engine::RegisterParticleSystem();
      RegisterInterfaceComponents();
      RegisterBattleComponents();
      return true;
    }();
    (void)registered;
    engine::Device::SetCameraPixelSize(540, 960);

    GameSet& g = game();
    g.isLoad = true;  // the context is configured here, not by the game's start-up
    matter = LoadMatter(engine::Application::dataPath() / "config" / "Matter.json");
    g.matter = matter;
    g.CheckUserData();

    managerObject = engine::GameObject::Create("GameManager");
    manager = managerObject->AddComponent<GameManager>();
    manager->SetEnabled(false);  // its Start would build the saved level's map and the main page
    player = engine::Instantiate(*Template("templates/player/Player"))->GetComponent<Player>();
    manager->player = player;
    manager->mainCam = player->viewNode->Find("Main Camera");
    manager->mapNode = &engine::GameObject::Create("MapNode")->transform();
    manager->TopUINode = &engine::GameObject::Create("Top")->transform();

    engine::GameObject* panel = engine::GameObject::Create("GamePanel");
    gameUI = panel->AddComponent<GameUI>();
    engine::GameObject* star = engine::GameObject::Create("Crosshair", &panel->transform());
    star->transform().SetPosition({270.0f, 480.0f, 0.0f});
    gameUI->starUI = &star->transform();
    gameUI->bar = engine::GameObject::Create("Fill", &panel->transform())->AddComponent<engine::Image>();
    engine::GameObject* error = engine::GameObject::Create("Error", &star->transform());
    gameUI->errorAni = error->AddComponent<engine::Animation>();
    gameUI->errorAni->AddClip(engine::AnimationClip::Load("templates/ui/CaptureRefused"));
    gameUI->errorAni->clip = "CaptureRefused";
    gameUI->errorAni->playAutomatically = false;
    manager->gameUI = gameUI;

    gameOver = engine::GameObject::Create("GameOver")->AddComponent<GameOverStandIn>();
    manager->gameOverUI = gameOver;
  }

  static std::shared_ptr<engine::Template> Template(const std::string& path) {
    auto t = engine::Resources::Load<engine::Template>(path);
    if (!t) ADD_FAILURE() << "no template " << path;
    return t;
  }

  /// Builds the map `id` under the map holder and starts it, as the game manager does.
  Map* BuildMap(const std::string& id) {
    const MapConfig* record = matter->GetMapData(id);
    EXPECT_NE(record, nullptr) << id;
    engine::GameObject* copy = engine::Instantiate(*record->map, manager->mapNode.get());
    manager->nowMap = copy->GetComponent<Map>();
    manager->nowMap->Init();
    Steps(1);  // the map's surface bakes its navigation mesh when it starts
    return manager->nowMap.get();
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
  Monster* Spawn(const std::string& id, int index, glm::vec3 at) {
    const MonsterConfig* type = matter->GetMonsterData(id);
    Map* map = manager->nowMap.get();
    engine::GameObject* copy = engine::Instantiate(*type->monster, map->monsterNode.get());
    Monster* m = copy->GetComponent<Monster>();
    if (index == -1)
      map->AddEnemyMonster(m);
    else
      map->AddPlayerMonster(m);
    copy->transform().SetPosition(at);
    m->SetConfig(*type, index);
    return m;
  }

  /// Turns the player's view through drags so that it looks at `target` (world point).
  void AimAt(const glm::vec3& target) {
    engine::Transform& view = *player->viewNode;
    const glm::vec3 local = glm::inverse(player->transform().rotation()) * (target - view.position());
    const float yaw = glm::degrees(std::atan2(local.x, local.z));
    const float pitch = -glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    const float nowPitch = Player::CheckAngle(view.localEulerAngles().x);
    const float nowYaw = Player::CheckAngle(view.localEulerAngles().y);
    player->DealDrag({(yaw - nowYaw) / 0.1f, -(pitch - nowPitch) / 0.1f});
  }

  static engine::Animator& AnimatorOf(Monster& m) { return *m.Animator(); }

  /// Objects at the scene root whose name is `name` (spawned effects live there).
  static int RootObjectsNamed(const std::string& name) {
    int n = 0;
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == name && !g->IsDestroyPending()) ++n;
    return n;
  }

  std::shared_ptr<Matter> matter;
  engine::GameObject* managerObject = nullptr;
  GameManager* manager = nullptr;
  Player* player = nullptr;
  GameUI* gameUI = nullptr;
  GameOverStandIn* gameOver = nullptr;
};

}  // namespace battletest
