/*
 * Builds the current level's map and runs the scene-wide effects around it: music, camera shake
 * and items flying across the interface. Awake publishes the object in GameSet and applies the
 * game config; Start then runs an optional panel hook or, without one, calls SetMapState.
 * Callbacks that run later hold Refs, so they can tell when their object has been destroyed
 * meanwhile.
 */
#include "game/core/GameManager.h"

#include "engine/audio/AudioSource.h"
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

#include <algorithm>

namespace {

constexpr int kMaxFlyingItems = 30;

}  // namespace

// A function-local static is built on first use, so hooks can be installed whatever the order of
// static initialisation. Either hook may stay null.
GameManager::PanelHalf& GameManager::Panels() {
  static PanelHalf half;
  return half;
}

void GameManager::Awake() {
  // Set first, so that the hook and SetGameConfig can already reach this object through GameSet.
  GameSet::instance().gameManager = this;
  if (const auto awake = Panels().awake) (this->*awake)();
  GameSet::instance().SetGameConfig();
}

void GameManager::Start() {
  // An installed hook replaces the default start, so SetMapState is then not called from here.
  if (const auto start = Panels().start)
    (this->*start)();
  else
    SetMapState();
}

void GameManager::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) {
    engine::Time::SetTimeScale(timeScaleBeforePause);
    return;
  }
  // The scale is read before it is zeroed, so resuming restores the speed the game had and not a
  // fixed 1.
  timeScaleBeforePause = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  GameSet& game = GameSet::instance();
  // User data is saved only when isLoad is set; PlayerPrefs are written either way.
  if (game.isLoad) game.SaveUserData();
  engine::PlayerPrefs::Save();
}

void GameManager::SetBGMState() {
  engine::AudioSource* music = BGM.get();
  if (!music) return;
  if (GameSet::instance().userData.setData.music)
    music->Play();
  else
    music->Stop();
}

void GameManager::SetMapState() {
  // The old map goes before the checks, so each early return below leaves nowMap empty.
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
  // With 5 levels, Level 7 picks entry 2.
  const LevelConfig& level = matter->allLevel[static_cast<std::size_t>(game.userData.Level) % count];
  const MapConfig* record = matter->GetMapData(level.LevelId);
  if (!record || !record->map) {
    engine::Log::Error("SetMapState: no map template for level map \"" + level.LevelId + "\"");
    return;
  }
  engine::GameObject* copy = engine::Instantiate(*record->map, mapNode.get());
  nowMap = copy->GetComponent<Map>();
  if (!nowMap) return;
  // The player goes in before Init so that it is there while the first wave is set up.
  nowMap->player = player;
  nowMap->Init();
  game.events.mapBuilt.Emit(*nowMap);
}

void GameManager::CleanNode(engine::Transform& node) { engine::DestroyChildren(node); }

void GameManager::CameraShake(float power, float time) {
  engine::Transform* cam = mainCam.get();
  if (!cam) return;
  // Stops an earlier shake so that two do not fight over the camera; false leaves it where it is,
  // without jumping to the end.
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
  // SetLoops(-1) repeats the shake until a later call of either overload kills it.
  if (can)
    engine::DOShakeRotation(*cam, 0.1f, glm::vec3(0.3f), 10, 90.0f, true).SetLoops(-1);
  else
    engine::DOLocalRotate(*cam, glm::vec3(0.0f), 0.1f);
}

void GameManager::FlyObj(std::shared_ptr<engine::Template> what, std::int32_t value, glm::vec3 startPos,
                         glm::vec3 endPos, std::function<void()> call) {
  // A value of 12 launches 12 items and 500 launches 30; zero or less launches none, and call does
  // not run.
  const int n = std::min(value, kMaxFlyingItems);
  for (int i = 0; i < n; ++i) {
    // Item i starts i frames later, after FlyObj may have returned, so everything is captured by
    // copy.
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
          // Only the item launched last runs call, so it comes once and not per item.
          if (i + 1 == n && call) call();
          if (flying) engine::Destroy(&flying->gameObject());
        });
      });
    });
  }
}
