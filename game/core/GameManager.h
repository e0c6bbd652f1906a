#pragma once
// GameManager: the scene-level controller of the game scene, and the scene services the other
// parts of the game share. Its references are set from the scene file by path.
//
//   { "type": "GameManager", "mainPageUI": {"ref": "Canvas/MainPage"},
//     "settingUI": {"ref": ...}, "gameOverUI": {"ref": ...}, "gameUI": {"ref": ...},
//     "monsterBarUI": {"ref": ...}, "BGM": {"ref": "Audio/BGM"}, "player": {"ref": "Player"},
//     "mapNode": {"ref": "MapNode"}, "mainCam": {"ref": "CamRig/Main Camera"},
//     "TopUINode": {"ref": "Canvas/Top"} }
//
// Awake registers it as GameSet::instance().gameManager, subscribes to the game's events and
// runs SetGameConfig. It is where the game meets the interface: levelEnded opens the
// game-over panel (ShowUI(isWin)), rosterChanged rebuilds the roster bar in play mode,
// monsterConfigured gives the monster a life bar (Matter::lifeBarUI under TopUINode, full, red
// for an enemy), monsterHurt shows its life on it, rewardAdUnavailable toasts "ADNotReady".
//
// The one class of the game that knows the interface, and the one split across the layers:
// what touches panels (the subscriptions made on waking, HideAllUI, ShowToast, StartGame, the
// life bars, the panels' part of Start and the scene reader) is compiled with the interface,
// in GameManagerPanels.cpp; its lifecycle and the services the game itself calls
// (SetBGMState, SetMapState, CleanNode, CameraShake, FlyObj) are compiled with the game, in
// GameManager.cpp, so the game never links the interface. The interface's registration
// (RegisterGameManager) hands the manager its panel half; with it Start hides every panel,
// builds the current level's map and shows the main page. Without it (the game library alone)
// the manager wakes into the context without the panels' subscriptions and Start builds the
// map only.
//
// The camera shakes run on `mainCam`, which rests at local position and rotation zero; both
// kill every tween of it first, so a position shake ends a running rotation shake and the
// other way round.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Template;
class Transform;
}  // namespace engine

class UI;
class GameUI;
class MonsterBarUI;
class Player;
class Map;
class Monster;

class GameManager : public engine::Behaviour {
 public:
  engine::Ref<UI> mainPageUI;
  engine::Ref<UI> settingUI;
  engine::Ref<UI> gameOverUI;                // shown with ShowUI(isWin)
  engine::Ref<GameUI> gameUI;
  engine::Ref<MonsterBarUI> monsterBarUI;
  engine::Ref<engine::AudioSource> BGM;      // background music
  engine::Ref<Player> player;
  engine::Ref<engine::Transform> mapNode;    // holder of the current map
  engine::Ref<engine::Transform> mainCam;    // the camera's node
  engine::Ref<engine::Transform> TopUINode;  // parent of toasts, life bars, flying items
  engine::Ref<Map> nowMap;                   // the current level's map, set by SetMapState
  float timeScaleBeforePause = 1.0f;

  void Awake() override;
  void Start() override;
  /// Going to the background holds the game (time scale 0: no fight, beam, throw, tween or
  /// timed routine advances, so no level is won or lost meanwhile) and saves the player record
  /// and the preferences at once, as the process may not come back; coming back restores the
  /// time scale it had. (The engine holds the sounds; the SDK's Java side tells the game's
  /// focus listener.)
  void OnApplicationPause(bool pauseStatus) override;

  /// HideUI on the main page, game panel, settings and game-over panel, in that order.
  void HideAllUI();
  /// Spawns a toast (Matter::toastUI) under TopUINode and shows `msg` on it.
  void ShowToast(const std::string& msg);
  /// Plays BGM when the music setting is on, stops it otherwise.
  void SetBGMState();
  /// Starts play on the built map: monsters may act, the player takes slot 0's box, the game
  /// panel shows, and the level start (1-based) is reported to the SDK.
  void StartGame();
  /// Replaces the map with the one of level (Level modulo the number of levels).
  void SetMapState();
  /// Destroys every child `node` has now (at the end of the frame).
  void CleanNode(engine::Transform& node);
  /// Position shake of mainCam: strength (power, power, 0) for `time` s, then back to zero.
  void CameraShake(float power, float time);
  /// Starts (true) the endless rotation shake of mainCam, or stops it (false) and turns back.
  void CameraShake(bool can);
  /// min(value, 30) copies of `what` fly, one per frame, from `startPos` past a random point
  /// to `endPos`; `call` runs once, when the last one arrives.
  void FlyObj(std::shared_ptr<engine::Template> what, std::int32_t value, glm::vec3 startPos, glm::vec3 endPos,
              std::function<void()> call);

 private:
  friend void RegisterGameManager();
  /// What the interface adds to waking (before SetGameConfig) and replaces Start with.
  struct PanelHalf {
    void (GameManager::*awake)() = nullptr;
    void (GameManager::*start)() = nullptr;
  };
  static PanelHalf& Panels();

  void ListenToTheGame();
  void StartWithPanels();
  void GiveLifeBar(Monster& m);
};

/// Registers "GameManager" with the component registry and hands the manager its panel half
/// (compiled with the interface).
void RegisterGameManager();
