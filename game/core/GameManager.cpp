#include "game/core/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameTimeLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/ExtendFun.h"
#include "game/core/GameSet.h"
#include "game/battle/Map.h"
#include "game/battle/Player.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/UI.h"
#include "ui/roster/MonsterBarUI.h"
#include "sdk/manager/PLVSDKManager.h"

#include <algorithm>

namespace {

constexpr int kMaxFlyingItems = 30;

}  // namespace

void GameManager::Awake() {
  GameSet::instance().gameManager = this;
  GameSet::instance().SetGameConfig();
}

void GameManager::Start() {
  HideAllUI();
  SetMapState();
  if (mainPageUI) mainPageUI->ShowUI();
}

void GameManager::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) {
    engine::Time::SetTimeScale(timeScaleBeforePause);
    return;
  }
  timeScaleBeforePause = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  GameSet& game = GameSet::instance();
  if (game.isLoad) game.SaveUserData();
  engine::PlayerPrefs::Save();
}

void GameManager::HideAllUI() {
  for (UI* panel : {mainPageUI.get(), static_cast<UI*>(gameUI.get()), settingUI.get(), gameOverUI.get()})
    if (panel) panel->HideUI();
}

void GameManager::ShowToast(const std::string& msg) {
  const Matter* matter = GameSet::instance().matter.get();
  if (!matter || !matter->toastUI) {
    engine::Log::Error("ShowToast: the data asset has no toast template");
    return;
  }
  engine::GameObject* toast = engine::Instantiate(*matter->toastUI, TopUINode.get());
  if (UI* panel = toast->GetComponent<UI>()) panel->ShowUI(msg);
}

void GameManager::SetBGMState() {
  engine::AudioSource* music = BGM.get();
  if (!music) return;
  if (GameSet::instance().userData.setData.music)
    music->Play();
  else
    music->Stop();
}

void GameManager::StartGame() {
  GameSet& game = GameSet::instance();
  game.canFight = true;
  if (player && !game.userData.allMonster.empty()) player->TakeBox(game.userData.allMonster[0].id, 0);
  HideAllUI();
  if (gameUI) gameUI->ShowUI();
  Palvo::PLVSDKManager::Instance().LevelStart(game.userData.Level + 1);  // reported 1-based
}

void GameManager::SetMapState() {
  if (mapNode) CleanNode(*mapNode);
  nowMap.reset();
  GameSet& game = GameSet::instance();
  const Matter* matter = game.matter.get();
  if (!matter || matter->allLevel.empty()) {
    engine::Log::Error("SetMapState: the data asset has no levels");
    return;
  }
  // Level is never negative, so the index is valid; levels repeat from the first after the last.
  const std::size_t count = matter->allLevel.size();
  const LevelConfig& level = matter->allLevel[static_cast<std::size_t>(game.userData.Level) % count];
  const MapConfig* record = matter->GetMapData(level.LevelId);
  if (!record || !record->map) {
    engine::Log::Error("SetMapState: no map template for level map \"" + level.LevelId + "\"");
    return;
  }
  // This frame builds the map and the next ones load its mesh and wake its monsters.
  engine::FrameTimeLog::Watch("level start (map " + level.LevelId + ")");
  engine::GameObject* copy = engine::Instantiate(*record->map, mapNode.get());
  nowMap = copy->GetComponent<Map>();
  if (nowMap) nowMap->Init();
}

void GameManager::CleanNode(engine::Transform& node) {
  // Destroy marks now and removes at the end of the frame: children added later stay.
  for (int i = 0; i < node.childCount(); ++i) engine::Destroy(&node.GetChild(i)->gameObject());
}

void GameManager::CameraShake(float power, float time) {
  engine::Transform* cam = mainCam.get();
  if (!cam) return;
  engine::DOTween::Kill(cam, false);
  engine::Ref<engine::Transform> camera = cam;
  engine::DOShakePosition(*cam, time, glm::vec3(power, power, 0.0f), 25, 90.0f, false, true).OnComplete([camera] {
    if (camera) engine::DOLocalMove(*camera, glm::vec3(0.0f), 0.1f);
  });
}

void GameManager::CameraShake(bool can) {
  engine::Transform* cam = mainCam.get();
  if (!cam) return;
  engine::DOTween::Kill(cam, false);
  if (can)
    engine::DOShakeRotation(*cam, 0.1f, glm::vec3(0.3f), 10, 90.0f, true).SetLoops(-1);
  else
    engine::DOLocalRotate(*cam, glm::vec3(0.0f), 0.1f);
}

void GameManager::FlyObj(std::shared_ptr<engine::Template> what, std::int32_t value, glm::vec3 startPos,
                         glm::vec3 endPos, std::function<void()> call) {
  const int n = std::min(value, kMaxFlyingItems);
  for (int i = 0; i < n; ++i) {
    ExtendFun::DelayDoFrame(this, i, [this, what, i, n, startPos, endPos, call] {
      if (!what) return;
      engine::GameObject* copy = engine::Instantiate(*what, TopUINode.get());
      engine::Transform& item = copy->transform();
      item.SetPosition(startPos);
      const int a = engine::Random::Range(-200, 200);
      const int b = engine::Random::Range(-200, 200);
      const glm::vec3 scatter(startPos.x + static_cast<float>(a), startPos.y + static_cast<float>(b), 0.0f);
      engine::Ref<engine::Transform> flying = &item;
      engine::DOMove(item, scatter, 0.5f).OnComplete([flying, endPos, i, n, call] {
        if (!flying) return;
        engine::DOMove(*flying, endPos, 1.0f).OnComplete([flying, i, n, call] {
          if (i + 1 == n && call) call();
          if (flying) engine::Destroy(&flying->gameObject());
        });
      });
    });
  }
}

namespace {

engine::Transform* NodeField(const engine::FieldReader& f, const char* name) {
  engine::GameObject* go = f.Object(name);
  return go ? &go->transform() : nullptr;
}

void ReadGameManager(GameManager& m, const engine::FieldReader& f) {
  m.mainPageUI = f.Component<UI>("mainPageUI");
  m.settingUI = f.Component<UI>("settingUI");
  m.gameOverUI = f.Component<UI>("gameOverUI");
  m.gameUI = f.Component<GameUI>("gameUI");
  m.monsterBarUI = f.Component<MonsterBarUI>("monsterBarUI");
  m.BGM = f.Component<engine::AudioSource>("BGM");
  m.player = f.Component<Player>("player");
  m.mapNode = NodeField(f, "mapNode");
  m.mainCam = NodeField(f, "mainCam");
  m.TopUINode = NodeField(f, "TopUINode");
}

}  // namespace

void RegisterGameManager() { engine::ComponentRegistry::Register<GameManager>("GameManager", ReadGameManager); }
